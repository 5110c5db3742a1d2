// The archive writer cuts its content into blocks compressed on several
// threads. Whatever the size and the thread count, the result must be one
// plain zlib stream: checked with zlib's own uncompress(), byte for byte
// against a one-thread run, and read back with the archive reader.
#include "rollback/archive_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/coding.h"
#include "rollback_fixtures.h"
#include "testing/memory_file_system.h"

namespace dbe {
namespace {

using testing::Bytes;
using testing::Compress;
using testing::NoiseBytes;
using testing::Uncompress;

// Collects what the writer appends; from the n-th append on (when n > 0)
// every append fails like a full disk.
class CollectingFile : public WritableFile {
 public:
  explicit CollectingFile(int fail_from = 0) : fail_from_(fail_from) {}
  Status Append(std::span<const std::uint8_t> bytes) override {
    ++appends_;
    if (fail_from_ > 0 && appends_ >= fail_from_) {
      return Status::Error(Message::Plain("test.stb: no space left on device"));
    }
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return Status::Ok();
  }
  Status Sync() override { return Status::Ok(); }
  Status Close() override { return Status::Ok(); }

  const Bytes& bytes() const { return bytes_; }
  int appends() const { return appends_; }

 private:
  int fail_from_;
  int appends_ = 0;
  Bytes bytes_;
};

// Content like a data base's: records of one layout and a few words with
// numbers that differ, so that deflate finds matches near and far, also
// across the cuts between blocks.
Bytes RecordLikeBytes(std::size_t size, std::uint32_t seed) {
  static const std::string kWords[] = {"weapon",     "glider",    "equipment",
                                       "projectile", "explosion", "sound"};
  Bytes bytes;
  bytes.reserve(size + 64);
  std::uint32_t x = seed * 2654435761u + 1;
  while (bytes.size() < size) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const std::string& word = kWords[x % std::size(kWords)];
    PutFixed32(&bytes, x % 5000);
    bytes.insert(bytes.end(), word.begin(), word.end());
    bytes.resize(bytes.size() + 32 - word.size(), 0);
    PutFixed32(&bytes, static_cast<std::uint32_t>(bytes.size()));
  }
  bytes.resize(size);
  return bytes;
}

// Writes the content in pieces of `piece` bytes and finishes the archive.
Bytes Pack(const Bytes& content, unsigned threads, std::size_t piece) {
  CollectingFile file;
  std::unique_ptr<ArchiveWriter> writer;
  EXPECT_TRUE(ArchiveWriter::Open(file, &writer, threads).ok());
  for (std::size_t at = 0; at < content.size(); at += piece) {
    const std::size_t n = std::min(piece, content.size() - at);
    const Status status = writer->Write({content.data() + at, n});
    EXPECT_TRUE(status.ok()) << status.message();
  }
  EXPECT_EQ(writer->content_size(), content.size());
  const Status status = writer->Finish();
  EXPECT_TRUE(status.ok()) << status.message();
  return file.bytes();
}

Bytes ReadBack(const Bytes& archive, std::size_t size) {
  MemoryFileSystem fs;
  fs.files()["a.stb"] = archive;
  std::unique_ptr<SequentialFile> file;
  EXPECT_TRUE(fs.NewSequentialFile("a.stb", &file).ok());
  std::unique_ptr<ArchiveReader> reader;
  EXPECT_TRUE(ArchiveReader::Open(*file, &reader).ok());
  Bytes content(size);
  std::size_t got = 0;
  Status status = reader->Read(size, content.data(), &got);
  EXPECT_TRUE(status.ok()) << status.message();
  content.resize(got);
  status = reader->Finish();
  EXPECT_TRUE(status.ok()) << status.message();
  return content;
}

// A case's description as a test name: its letters and digits.
std::string TestName(const char* what) {
  std::string name;
  for (const char* p = what; *p != '\0'; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  }
  return name;
}

struct SizeCase {
  const char* what;
  std::size_t size;
  unsigned threads;
  std::size_t piece;  // bytes per Write() call
};

constexpr std::size_t kBlock = kArchiveBlockSize;
const SizeCase kSizeCases[] = {
    {"empty, one thread", 0, 1, 1},
    {"empty, three threads", 0, 3, 1},
    {"less than a block, one thread", 5000, 1, 333},
    {"less than a block, three threads", 5000, 3, 4},
    {"less than a block, no thread count known", 5000, 0, 5000},
    {"exactly one block, one thread", kBlock, 1, kBlock},
    {"exactly one block, two threads", kBlock, 2, 4096},
    {"one byte past a block, three threads", kBlock + 1, 3, 100000},
    {"many blocks, one thread", 5 * kBlock + 777, 1, 100000},
    {"many blocks, two threads", 5 * kBlock + 777, 2, 65536},
    {"many blocks, four threads, one call", 5 * kBlock + 777, 4, 5 * kBlock + 777},
    {"many whole blocks, three threads", 4 * kBlock, 3, 3 * kBlock},
};

class ArchiveWriterSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ArchiveWriterSizeTest, IsOneZlibStreamOfExactlyTheContent) {
  const SizeCase& c = GetParam();
  const Bytes content = RecordLikeBytes(c.size, 7);
  const Bytes archive = Pack(content, c.threads, c.piece);

  ASSERT_GE(archive.size(), 2u + 4u);
  EXPECT_EQ(archive[0], 0x78);
  EXPECT_EQ(archive[1], 0xDA);
  const std::uint32_t adler = static_cast<std::uint32_t>(
      adler32_z(adler32_z(0, nullptr, 0), content.data(), content.size()));
  const std::size_t end = archive.size();
  EXPECT_EQ(archive[end - 4], static_cast<std::uint8_t>(adler >> 24));
  EXPECT_EQ(archive[end - 3], static_cast<std::uint8_t>(adler >> 16));
  EXPECT_EQ(archive[end - 2], static_cast<std::uint8_t>(adler >> 8));
  EXPECT_EQ(archive[end - 1], static_cast<std::uint8_t>(adler));

  // Exactly one stream with nothing after it, inflating to the content.
  Bytes unpacked;
  ASSERT_TRUE(Uncompress(archive, content.size(), &unpacked));
  EXPECT_TRUE(unpacked == content);
  EXPECT_TRUE(ReadBack(archive, content.size() + 1) == content);

  // The same bytes however many threads made it and however it was fed.
  EXPECT_TRUE(archive == Pack(content, 1, std::max<std::size_t>(content.size(), 1)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ArchiveWriterSizeTest, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return TestName(info.param.what); });

// Each block starts with the 32 KiB before it as its dictionary, so cutting
// the content costs next to nothing beside one stream made in one call. The
// content repeats a stretch of noise: a block that could not refer back into
// the one before would have to spell the stretch out again.
TEST(ArchiveWriterTest, BlocksCompressAlmostAsTightlyAsOneStream) {
  const Bytes stretch = NoiseBytes(20000, 3);
  Bytes content;
  while (content.size() < 6 * kBlock) content.insert(content.end(), stretch.begin(), stretch.end());
  const Bytes one_stream = Compress(content);
  const Bytes archive = Pack(content, 2, 1 << 16);
  EXPECT_LE(static_cast<double>(archive.size()), 1.005 * static_cast<double>(one_stream.size()))
      << archive.size() << " bytes against " << one_stream.size();
}

struct FailureCase {
  const char* what;
  unsigned threads;
  int fail_from;  // 0: the last append of a healthy run
};
const FailureCase kFailureCases[] = {
    {"first append, one thread", 1, 1}, {"first append, three threads", 3, 1},
    {"fifth append, one thread", 1, 5}, {"fifth append, three threads", 3, 5},
    {"last append, one thread", 1, 0},  {"last append, three threads", 3, 0},
};

class ArchiveWriterFailureTest : public ::testing::TestWithParam<FailureCase> {};

// A file that stops taking bytes fails the archive with the file's own
// message, refuses more content, and the writer still winds down its threads.
TEST_P(ArchiveWriterFailureTest, AFailedAppendIsReportedAndEndsTheArchive) {
  const FailureCase& c = GetParam();
  const Bytes content = NoiseBytes(6 * kBlock + 99, 5);
  int fail_from = c.fail_from;
  if (fail_from == 0) {
    CollectingFile healthy;
    std::unique_ptr<ArchiveWriter> writer;
    ASSERT_TRUE(ArchiveWriter::Open(healthy, &writer, c.threads).ok());
    ASSERT_TRUE(writer->Write(content).ok());
    ASSERT_TRUE(writer->Finish().ok());
    fail_from = healthy.appends();
  }

  CollectingFile file(fail_from);
  std::unique_ptr<ArchiveWriter> writer;
  ASSERT_TRUE(ArchiveWriter::Open(file, &writer, c.threads).ok());
  Status status;
  for (std::size_t at = 0; at < content.size() && status.ok(); at += 100000) {
    status =
        writer->Write({content.data() + at, std::min<std::size_t>(100000, content.size() - at)});
  }
  if (status.ok()) status = writer->Finish();
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.message(), "test.stb: no space left on device");
  EXPECT_EQ(file.appends(), fail_from);
  EXPECT_FALSE(writer->Write(content).ok());
  EXPECT_FALSE(writer->Finish().ok());
  writer.reset();  // joins the workers, some of them maybe still busy
}

INSTANTIATE_TEST_SUITE_P(Failures, ArchiveWriterFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return TestName(info.param.what); });

// A writer dropped midway, as a caller does when reading a source file
// fails, stops its threads without writing anything more.
TEST(ArchiveWriterTest, DroppedMidwayStopsWithoutFinishing) {
  const Bytes content = NoiseBytes(5 * kBlock, 9);
  CollectingFile file;
  std::unique_ptr<ArchiveWriter> writer;
  ASSERT_TRUE(ArchiveWriter::Open(file, &writer, 3).ok());
  ASSERT_TRUE(writer->Write(content).ok());
  const int appends = file.appends();
  writer.reset();
  EXPECT_EQ(file.appends(), appends);
}

TEST(ArchiveWriterTest, FinishedArchiveTakesNothingMore) {
  CollectingFile file;
  std::unique_ptr<ArchiveWriter> writer;
  ASSERT_TRUE(ArchiveWriter::Open(file, &writer, 2).ok());
  ASSERT_TRUE(writer->Write(Bytes{1, 2, 3}).ok());
  ASSERT_TRUE(writer->Finish().ok());
  const Bytes archive = file.bytes();
  EXPECT_FALSE(writer->Write(Bytes{4}).ok());
  EXPECT_FALSE(writer->Finish().ok());
  EXPECT_EQ(file.bytes(), archive);
}

}  // namespace
}  // namespace dbe
