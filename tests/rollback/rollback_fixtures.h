// Small data bases and archives for the rollback tests, built independently
// of the code under test: archives are packed and unpacked here with plain
// zlib calls.
#pragma once

#include <zlib.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "db/load_database.h"
#include "db/trec.h"
#include "platform/coding.h"
#include "platform/file_set_commit.h"
#include "platform/posix_file_system.h"
#include "rollback/archive_names.h"
#include "testing/temp_folder.h"

namespace dbe::testing {

// The four data-base files in archive order: db.dat, db.ind, quest.dat, quest.ind.
using DataBaseFiles = std::array<Bytes, 4>;

inline const std::array<std::string, 4> kFileNames = {"db.dat", "db.ind", "quest.dat", "quest.ind"};

// Bytes that deflate does not shrink much, so archives have some length.
inline Bytes NoiseBytes(std::size_t size, std::uint32_t seed) {
  Bytes bytes(size);
  std::uint32_t x = seed * 2654435761u + 1;
  for (std::uint8_t& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<std::uint8_t>(x >> 7);
  }
  return bytes;
}

// An index of `count` records with names and kinds of noise, cutting a
// record file of record_file_size bytes into equal records, so that it
// passes the checks of a load.
inline Bytes NoiseIndex(std::size_t count, std::size_t record_file_size, std::uint32_t seed) {
  const Bytes noise = NoiseBytes(count * kRecSize, seed);
  const std::uint32_t size = static_cast<std::uint32_t>(record_file_size / count);
  Bytes index;
  PutFixed32(&index, static_cast<std::uint32_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    TRec rec = DecodeRec(noise.data() + i * kRecSize);
    rec.Offset = static_cast<std::uint32_t>(i) * size;
    rec.Size = size;
    std::uint8_t encoded[kRecSize];
    EncodeRec(rec, encoded);
    index.insert(index.end(), encoded, encoded + kRecSize);
  }
  return index;
}

// A data base that loads: record files of noise, indexes that cut them into
// records.
inline DataBaseFiles SampleFiles(std::uint32_t seed, std::size_t scale = 1) {
  return {NoiseBytes(300 * scale, seed), NoiseIndex(3 * scale, 300 * scale, seed + 1),
          NoiseBytes(120 * scale, seed + 2), NoiseIndex(scale, 120 * scale, seed + 3)};
}

// Four files small enough that a test can try every byte of their archive.
inline DataBaseFiles TinyFiles(std::uint32_t seed) {
  return {NoiseBytes(24, seed), NoiseIndex(1, 24, seed + 1), NoiseBytes(12, seed + 2),
          NoiseIndex(1, 12, seed + 3)};
}

inline void WriteFiles(const TempFolder& folder, const DataBaseFiles& files,
                       const std::string& prefix = "") {
  for (std::size_t i = 0; i < files.size(); ++i) folder.Write(prefix + kFileNames[i], files[i]);
}

// The content of an archive holding these files.
inline Bytes ArchiveContent(const DataBaseFiles& files) {
  Bytes content;
  for (const Bytes& file : files) {
    PutFixed32(&content, static_cast<std::uint32_t>(file.size()));
    PutBytes(&content, file);
  }
  return content;
}

// One zlib stream at level 9, in one call.
inline Bytes Compress(const Bytes& content) {
  uLongf size = compressBound(static_cast<uLong>(content.size()));
  Bytes packed(size);
  if (compress2(packed.data(), &size, content.data(), static_cast<uLong>(content.size()), 9) !=
      Z_OK) {
    return {};
  }
  packed.resize(size);
  return packed;
}

// Inflates a whole zlib stream; false unless it is exactly one valid stream
// of at most max_size bytes of content.
inline bool Uncompress(const Bytes& packed, std::size_t max_size, Bytes* content) {
  content->assign(max_size + 1, 0);
  uLongf size = static_cast<uLongf>(content->size());
  uLong source_size = static_cast<uLong>(packed.size());
  if (uncompress2(content->data(), &size, packed.data(), &source_size) != Z_OK) return false;
  if (source_size != packed.size()) return false;
  content->resize(size);
  return true;
}

// What a restart does before the editor looks at the folder: an interrupted
// replacement of the data base is finished or thrown away, and the files a
// rollback cut short left behind are removed.
inline void RecoverAsAtStart(const TempFolder& folder) {
  PosixFileSystem fs(folder.path());
  (void)RecoverFileSet(fs, DataBaseReplacementPlan(""));
  RemoveRollbackLeftovers(fs);
}

inline std::string ToString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace dbe::testing
