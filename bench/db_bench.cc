// Loading and saving against the plain system calls that bound them, on a
// generated data base of 200,000 objects, and decoding/encoding records of
// growing field counts.
//
// Targets: load within 1.3 x plain read() of the five files; save (flushes
// excluded) within 1.5 x plain write() of the same bytes; the peak memory of
// a load at most the files' total size + 32 MiB; decode/encode linear.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "db/load_database.h"
#include "db/save_database.h"
#include "platform/coding.h"
#include "support/bench_folder.h"

namespace dbe::bench {
namespace {

constexpr std::uint32_t kObjects = 200000;
const char* const kFiles[] = {"db.dat", "db.ind", "db.tab", "quest.dat", "quest.ind"};

void BM_PlainRead(benchmark::State& state) {
  const std::string& folder = DemoFolder(kObjects);
  std::uint64_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (const char* name : kFiles) {
      const std::string path = folder + "/" + name;
      int fd = ::open(path.c_str(), O_RDONLY);
      const std::uint64_t size = FileSize(path);
      std::unique_ptr<char[]> buffer(new char[size]);
      std::uint64_t done = 0;
      while (done < size) {
        ssize_t got = ::read(fd, buffer.get() + done, size - done);
        if (got <= 0) break;
        done += static_cast<std::uint64_t>(got);
      }
      ::close(fd);
      benchmark::DoNotOptimize(buffer.get());
      total += done;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_LoadDataBase(benchmark::State& state) {
  PosixFileSystem fs(DemoFolder(kObjects));
  for (auto _ : state) {
    DataBase db(fs);
    if (LoadDataBase(db, "")) state.SkipWithError(db.LoadError.English().c_str());
    benchmark::DoNotOptimize(db.Recs.data());
  }
  std::uint64_t total = 0;
  for (const char* name : kFiles) total += FileSize(DemoFolder(kObjects) + "/" + name);
  const std::int64_t peak = PeakMemoryAddedBy([&] {
    DataBase db(fs);
    (void)LoadDataBase(db, "");
  });
  state.counters["files_MiB"] = static_cast<double>(total) / (1 << 20);
  state.counters["peak_added_MiB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["peak_over_files_MiB"] =
      static_cast<double>(peak - static_cast<std::int64_t>(total)) / (1 << 20);
}
BENCHMARK(BM_LoadDataBase)->Unit(benchmark::kMillisecond);

// The bytes a save writes, prepared once: the four files as they are (the
// demo data base is already packed in index order).
struct SavedBytes {
  std::vector<std::vector<char>> files;
};

const SavedBytes& Saved() {
  static SavedBytes saved = [] {
    SavedBytes s;
    for (const char* name : {"db.dat", "db.ind", "quest.dat", "quest.ind"}) {
      std::ifstream in(DemoFolder(kObjects) + "/" + name, std::ios::binary);
      s.files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return s;
  }();
  return saved;
}

void BM_PlainWrite(benchmark::State& state) {
  const std::string out = DemoFolder(kObjects) + "/plain-out";
  const SavedBytes& saved = Saved();
  for (auto _ : state) {
    for (std::size_t i = 0; i < saved.files.size(); ++i) {
      const std::string path = out + std::to_string(i);
      int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      std::size_t done = 0;
      const std::vector<char>& bytes = saved.files[i];
      while (done < bytes.size()) {
        ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) break;
        done += static_cast<std::size_t>(wrote);
      }
      ::close(fd);
    }
  }
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

void BM_SaveDataBase(benchmark::State& state) {
  NoSyncFileSystem fs(DemoFolder(kObjects));
  DataBase db(fs);
  if (LoadDataBase(db, "")) state.SkipWithError(db.LoadError.English().c_str());
  // The files only: SaveDataBase would point the index at the saved files,
  // and a second round would then save from a spent data base.
  for (auto _ : state) {
    Status status = WriteDataBaseFiles(db, "");
    if (!status.ok()) state.SkipWithError(status.message().c_str());
  }
}
BENCHMARK(BM_SaveDataBase)->Unit(benchmark::kMillisecond);

// A record of n fields of 4 bytes, decoded and encoded again.
void BM_DecodeEncode(benchmark::State& state) {
  const std::uint32_t n = static_cast<std::uint32_t>(state.range(0));
  MemoryImage image;
  std::vector<std::uint8_t> record;
  for (std::uint32_t i = 0; i < n; ++i) {
    PutFixed32(&record, i % 30 + 1);
    PutFixed32(&record, 4);
    PutFixed32(&record, i);
  }
  image.Write(record.data(), record.size());
  for (auto _ : state) {
    state.PauseTiming();
    MemoryImage copy = image;
    state.ResumeTiming();
    TGXObject object;
    if (!DecodeObject(object, copy, 0, record.size()).ok()) state.SkipWithError("decode");
    std::uint32_t offset = 0, size = 0;
    if (!EncodeObject(object, copy, &offset, &size).ok()) state.SkipWithError("encode");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_DecodeEncode)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace dbe::bench

BENCHMARK_MAIN();
