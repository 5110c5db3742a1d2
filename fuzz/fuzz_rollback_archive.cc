// A rollback archive as a shared mod may bring it, restored over a data base.
// A restore either refuses with a reason naming the archive and changes
// nothing at all, or leaves the four data-base files holding exactly the
// four entries that an independent inflate of the archive finds, each index
// within its record file, and the files it replaced in a new archive.
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "db/database.h"
#include "platform/coding.h"
#include "rollback/rollback_archive.h"
#include "support/fuzz_check.h"
#include "testing/memory_file_system.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The archive's content by zlib alone, or nothing when it is not exactly
// one complete stream.
bool InflateWhole(const std::uint8_t* data, std::size_t size, Bytes* content) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = const_cast<Bytes::value_type*>(data);
  stream.avail_in = static_cast<uInt>(size);
  std::uint8_t buffer[65536];
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = buffer;
    stream.avail_out = sizeof(buffer);
    result = inflate(&stream, Z_NO_FLUSH);
    content->insert(content->end(), buffer, buffer + (sizeof(buffer) - stream.avail_out));
    if (content->size() > (64u << 20)) result = Z_MEM_ERROR;
    if (result == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  return whole;
}

// Whether an index names only bytes of its record file, read independently
// of the code under test.
bool IndexFits(const Bytes& index, std::size_t record_file_size) {
  dbe::ByteReader reader(index);
  std::uint32_t count = 0;
  if (!reader.ReadFixed32(&count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::span<const std::uint8_t> kind_and_name;
    std::uint32_t offset = 0, size = 0;
    if (!reader.ReadBytes(36, &kind_and_name) || !reader.ReadFixed32(&offset) ||
        !reader.ReadFixed32(&size)) {
      return false;
    }
    if (std::uint64_t{offset} + size > record_file_size) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dbe;
  MemoryFileSystem fs;
  const std::vector<std::string>& names = DataBaseFileNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    fs.files()[names[i]] = Bytes(3 + i, static_cast<std::uint8_t>('a' + i));
  }
  fs.files()["Backup/Backup7.stb"] = Bytes(data, data + size);
  const MemoryFileSystem::Files before = fs.files();

  std::string safety;
  Status status = RestoreRollback(fs, "", "Backup\\Backup7.stb", &safety);
  if (!status.ok()) {
    FUZZ_CHECK(fs.files() == before, "a refused restore changed files");
    FUZZ_CHECK(status.message().find("Backup7.stb") != std::string::npos,
               "the error does not name the archive");
    return 0;
  }
  Bytes content;
  FUZZ_CHECK(InflateWhole(data, size, &content), "a restore accepted a damaged stream");
  ByteReader reader(content);
  for (const std::string& name : names) {
    std::uint32_t length = 0;
    std::span<const std::uint8_t> entry;
    FUZZ_CHECK(reader.ReadFixed32(&length) && reader.ReadBytes(length, &entry),
               "a restore accepted a cut entry");
    FUZZ_CHECK(fs.files()[name] == Bytes(entry.begin(), entry.end()),
               "a restored file differs from its entry");
  }
  FUZZ_CHECK(reader.remaining() == 0, "a restore accepted bytes after the fourth entry");
  FUZZ_CHECK(IndexFits(fs.files()["db.ind"], fs.files()["db.dat"].size()) &&
                 IndexFits(fs.files()["quest.ind"], fs.files()["quest.dat"].size()),
             "a restore accepted an index that names bytes its record file does not hold");

  // The replaced files, kept as an archive of their own.
  FUZZ_CHECK(safety == "Backup\\Backup0000.stb", "the safety archive was not named");
  const Bytes& kept = fs.files()["Backup/Backup0000.stb"];
  Bytes kept_content;
  FUZZ_CHECK(InflateWhole(kept.data(), kept.size(), &kept_content),
             "the safety archive is no whole zlib stream");
  Bytes expected;
  for (const std::string& name : names) {
    PutFixed32(&expected, static_cast<std::uint32_t>(before.at(name).size()));
    PutBytes(&expected, before.at(name));
  }
  FUZZ_CHECK(kept_content == expected, "the safety archive does not hold the replaced files");
  FUZZ_CHECK(fs.files().size() == before.size() + 1, "a restore left a file behind");
  return 0;
}
