// Making and restoring a rollback of the generated 200,000-object data base,
// against the zlib calls that bound them.
//
// Targets: making a rollback within 0.6 x compressing the same content at
// level 9 in one compress2() call, both measured in the same run
// (BM_CreateVersusCompress), with an archive at most 0.5% larger than that
// call's output; BM_WriterThreads gives the scaling of the archive writer
// with its thread count, against the same call; restoring within 1.3 x
// inflating the
// archive in one uncompress() call plus writing the four files with write();
// the peak memory of either at most the largest data-base file + 32 MiB.
//
// Memory is measured twice: the rise of the peak in a forked child
// (peak_added_MiB), and the whole peak of a fresh process that runs only the
// operation (process_peak_MiB: this program started again with --peak-create
// or --peak-restore, reporting its VmHWM).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/coding.h"
#include "rollback/archive_names.h"
#include "rollback/archive_stream.h"
#include "rollback/rollback_archive.h"
#include "support/bench_folder.h"

extern char** environ;

namespace dbe::bench {
namespace {

constexpr std::uint32_t kObjects = 200000;
const char* const kDataBaseFiles[] = {"db.dat", "db.ind", "quest.dat", "quest.ind"};

const std::string& Folder() { return DemoFolder(kObjects); }

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::vector<std::uint8_t> bytes(FileSize(path));
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return bytes;
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t wrote = ::write(fd, data + done, size - done);
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  ::close(fd);
}

// The archive's content: each file's length and bytes, in archive order.
const std::vector<std::uint8_t>& Content() {
  static const std::vector<std::uint8_t> content = [] {
    std::vector<std::uint8_t> bytes;
    for (const char* name : kDataBaseFiles) {
      const std::vector<std::uint8_t> file = ReadFile(Folder() + "/" + name);
      PutFixed32(&bytes, static_cast<std::uint32_t>(file.size()));
      PutBytes(&bytes, file);
    }
    return bytes;
  }();
  return content;
}

std::uint64_t LargestFile() {
  std::uint64_t largest = 0;
  for (const char* name : kDataBaseFiles) {
    largest = std::max(largest, FileSize(Folder() + "/" + name));
  }
  return largest;
}

// One archive made with the code under test, kept for the restore runs.
const std::string& ArchiveName() {
  static const std::string name = [] {
    PosixFileSystem fs(Folder());
    std::string made;
    if (!CreateRollback(fs, "", &made).ok()) std::abort();
    return made;
  }();
  return name;
}

std::string ArchiveFilePath(const std::string& name) {
  std::string path = name;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return Folder() + "/" + path;
}

void RemoveArchive(const std::string& name) { std::filesystem::remove(ArchiveFilePath(name)); }

// The whole peak memory of a fresh process that runs one operation.
double ProcessPeakMiB(const char* mode, std::string archive) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string folder = Folder();
  char* argv[] = {self.data(), const_cast<char*>(mode), folder.data(), archive.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  char text[64] = {};
  const ssize_t got = spawned == 0 ? ::read(pipe_fds[0], text, sizeof(text) - 1) : -1;
  ::close(pipe_fds[0]);
  int status = 0;
  if (spawned == 0) ::waitpid(child, &status, 0);
  if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::strtod(text, nullptr) / 1024.0;
}

void ReportMemory(benchmark::State& state, const std::function<void()>& work, const char* mode,
                  const std::string& archive) {
  const std::int64_t added = PeakMemoryAddedBy(work);
  const double limit = static_cast<double>(LargestFile()) / (1 << 20) + 32;
  state.counters["largest_file_MiB"] = static_cast<double>(LargestFile()) / (1 << 20);
  state.counters["limit_MiB"] = limit;
  state.counters["peak_added_MiB"] = static_cast<double>(added) / (1 << 20);
  state.counters["process_peak_MiB"] = ProcessPeakMiB(mode, archive);
}

void BM_CompressOneCall(benchmark::State& state) {
  const std::vector<std::uint8_t>& content = Content();
  std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(content.size())));
  uLongf size = 0;
  for (auto _ : state) {
    size = static_cast<uLongf>(packed.size());
    if (compress2(packed.data(), &size, content.data(), static_cast<uLong>(content.size()),
                  kArchiveLevel) != Z_OK) {
      state.SkipWithError("compress2 failed");
    }
    benchmark::DoNotOptimize(packed.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
  state.counters["content_MiB"] = static_cast<double>(content.size()) / (1 << 20);
  state.counters["archive_MiB"] = static_cast<double>(size) / (1 << 20);
}
BENCHMARK(BM_CompressOneCall)->Unit(benchmark::kMillisecond)->Iterations(3);

// The real file system: the archive and "Backup.ini" are flushed to disk.
void BM_CreateRollback(benchmark::State& state) {
  PosixFileSystem fs(Folder());
  for (auto _ : state) {
    std::string name;
    const Status status = CreateRollback(fs, "", &name);
    if (!status.ok()) state.SkipWithError(status.message().c_str());
    state.PauseTiming();
    RemoveArchive(name);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Content().size()));
  ReportMemory(
      state,
      [&] {
        std::string name;
        (void)CreateRollback(fs, "", &name);
        RemoveArchive(name);
      },
      "--peak-create", "-");
}
BENCHMARK(BM_CreateRollback)->Unit(benchmark::kMillisecond)->Iterations(3);

double Seconds(clockid_t clock) {
  timespec now{};
  ::clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The two above, back to back in each iteration and in turn first and
// second, so that both see the same load on a shared machine; the ratios are
// the figures to judge.
void BM_CreateVersusCompress(benchmark::State& state) {
  const std::vector<std::uint8_t>& content = Content();
  std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(content.size())));
  PosixFileSystem fs(Folder());
  double compress_wall = 0, compress_cpu = 0, create_wall = 0, create_cpu = 0;
  std::uint64_t compressed_size = 0, archive_size = 0;
  auto compress = [&] {
    const double wall = Seconds(CLOCK_MONOTONIC), cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    uLongf size = static_cast<uLongf>(packed.size());
    if (compress2(packed.data(), &size, content.data(), static_cast<uLong>(content.size()),
                  kArchiveLevel) != Z_OK) {
      state.SkipWithError("compress2 failed");
    }
    benchmark::DoNotOptimize(packed.data());
    compressed_size = size;
    compress_wall += Seconds(CLOCK_MONOTONIC) - wall;
    compress_cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
  };
  auto create = [&] {
    const double wall = Seconds(CLOCK_MONOTONIC), cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    std::string name;
    const Status status = CreateRollback(fs, "", &name);
    if (!status.ok()) state.SkipWithError(status.message().c_str());
    create_wall += Seconds(CLOCK_MONOTONIC) - wall;
    create_cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
    state.PauseTiming();
    archive_size = FileSize(ArchiveFilePath(name));
    RemoveArchive(name);
    state.ResumeTiming();
  };
  bool create_first = false;
  for (auto _ : state) {
    if (create_first) {
      create();
      compress();
    } else {
      compress();
      create();
    }
    create_first = !create_first;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["compress_s"] = compress_wall / n;
  state.counters["create_s"] = create_wall / n;
  state.counters["wall_ratio"] = create_wall / compress_wall;
  state.counters["cpu_ratio"] = create_cpu / compress_cpu;
  state.counters["threads"] = std::max(std::thread::hardware_concurrency(), 1u);
  state.counters["size_ratio"] =
      static_cast<double>(archive_size) / static_cast<double>(compressed_size);
}
BENCHMARK(BM_CreateVersusCompress)->Unit(benchmark::kMillisecond)->Iterations(4);

// The archive writer alone on the same content, fed in 1 MiB pieces as the
// files are read, on the given number of threads, in turn with one
// compress2() call as above.
void BM_WriterThreads(benchmark::State& state) {
  const unsigned threads = static_cast<unsigned>(state.range(0));
  const std::vector<std::uint8_t>& content = Content();
  std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(content.size())));
  PosixFileSystem fs(Folder());
  const std::string name = "threads.stb";
  double compress_wall = 0, writer_wall = 0;
  uLongf compressed_size = 0;
  auto compress = [&] {
    const double wall = Seconds(CLOCK_MONOTONIC);
    compressed_size = static_cast<uLongf>(packed.size());
    if (compress2(packed.data(), &compressed_size, content.data(),
                  static_cast<uLong>(content.size()), kArchiveLevel) != Z_OK) {
      state.SkipWithError("compress2 failed");
    }
    benchmark::DoNotOptimize(packed.data());
    compress_wall += Seconds(CLOCK_MONOTONIC) - wall;
  };
  auto write = [&] {
    const double wall = Seconds(CLOCK_MONOTONIC);
    const Status status = [&]() -> Status {
      std::unique_ptr<WritableFile> file;
      DBE_RETURN_IF_ERROR(fs.NewWritableFile(name, &file));
      std::unique_ptr<ArchiveWriter> writer;
      DBE_RETURN_IF_ERROR(ArchiveWriter::Open(*file, &writer, threads));
      for (std::size_t at = 0; at < content.size(); at += 1 << 20) {
        const std::size_t n = std::min<std::size_t>(1 << 20, content.size() - at);
        DBE_RETURN_IF_ERROR(writer->Write({content.data() + at, n}));
      }
      DBE_RETURN_IF_ERROR(writer->Finish());
      return file->Close();
    }();
    if (!status.ok()) state.SkipWithError(status.message().c_str());
    writer_wall += Seconds(CLOCK_MONOTONIC) - wall;
  };
  bool write_first = false;
  for (auto _ : state) {
    if (write_first) {
      write();
      compress();
    } else {
      compress();
      write();
    }
    write_first = !write_first;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["compress_s"] = compress_wall / n;
  state.counters["writer_s"] = writer_wall / n;
  state.counters["wall_ratio"] = writer_wall / compress_wall;
  state.counters["size_ratio"] =
      static_cast<double>(FileSize(Folder() + "/" + name)) / static_cast<double>(compressed_size);
  std::filesystem::remove(Folder() + "/" + name);
}
BENCHMARK(BM_WriterThreads)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(1)->Arg(2)->Arg(4);

void BM_InflateAndWrite(benchmark::State& state) {
  const std::string archive = ArchiveFilePath(ArchiveName());
  const std::string out = Folder() + "/plain-out";
  std::vector<std::uint8_t> content(Content().size());
  for (auto _ : state) {
    const std::vector<std::uint8_t> packed = ReadFile(archive);
    uLongf size = static_cast<uLongf>(content.size());
    if (uncompress(content.data(), &size, packed.data(), static_cast<uLong>(packed.size())) !=
        Z_OK) {
      state.SkipWithError("uncompress failed");
    }
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint32_t length = DecodeFixed32(content.data() + at);
      WriteFile(out + std::to_string(i), content.data() + at + 4, length);
      at += 4 + length;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
}
BENCHMARK(BM_InflateAndWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Flushes to disk skipped, as in the baseline above.
void BM_RestoreRollback(benchmark::State& state) {
  NoSyncFileSystem fs(Folder());
  const std::string name = ArchiveName();
  for (auto _ : state) {
    // A restore keeps the files it replaces in an archive of its own, whose
    // making is part of what is timed; it goes again so the folder stays as it was.
    std::string safety;
    const Status status = RestoreRollback(fs, "", name, &safety);
    if (!status.ok()) state.SkipWithError(status.message().c_str());
    if (!safety.empty()) (void)fs.RemoveFile(safety);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Content().size()));
  PosixFileSystem real(Folder());
  ReportMemory(
      state, [&] { (void)RestoreRollback(real, "", name); }, "--peak-restore", name);
}
BENCHMARK(BM_RestoreRollback)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// With every flush to disk that makes the restore crash-safe.
void BM_RestoreRollbackDurable(benchmark::State& state) {
  PosixFileSystem fs(Folder());
  const std::string name = ArchiveName();
  for (auto _ : state) {
    // A restore keeps the files it replaces in an archive of its own, whose
    // making is part of what is timed; it goes again so the folder stays as it was.
    std::string safety;
    const Status status = RestoreRollback(fs, "", name, &safety);
    if (!status.ok()) state.SkipWithError(status.message().c_str());
    if (!safety.empty()) (void)fs.RemoveFile(safety);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Content().size()));
}
BENCHMARK(BM_RestoreRollbackDurable)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// --peak-create FOLDER - / --peak-restore FOLDER ARCHIVE: runs the one
// operation and prints the process's peak resident memory in KiB.
int RunForPeak(const std::string& mode, const std::string& folder, const std::string& archive) {
  PosixFileSystem fs(folder);
  Status status;
  if (mode == "--peak-create") {
    std::string name;
    status = CreateRollback(fs, "", &name);
    if (status.ok()) (void)fs.RemoveFile(name);
  } else {
    std::string safety;
    status = RestoreRollback(fs, "", archive, &safety);
    if (status.ok() && !safety.empty()) (void)fs.RemoveFile(safety);
  }
  if (!status.ok()) {
    std::fprintf(stderr, "%s\n", status.message().c_str());
    return 1;
  }
  std::printf("%lld\n", static_cast<long long>(ReadStatusKiB("VmHWM")));
  return 0;
}

}  // namespace
}  // namespace dbe::bench

int main(int argc, char** argv) {
  if (argc == 4 &&
      (std::strcmp(argv[1], "--peak-create") == 0 || std::strcmp(argv[1], "--peak-restore") == 0)) {
    return dbe::bench::RunForPeak(argv[1], argv[2], argv[3]);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
