// The zlib stream that is a rollback archive, written and read a piece at a
// time so that neither side holds a whole data-base file in memory.
//
// ArchiveWriter deflates into a WritableFile at level 9 with the deflate
// method, window bits 15, memory level 8 and the default strategy, so an
// archive starts with 0x78 0xDA and ends with the Adler-32 of its content.
// ArchiveReader inflates from a SequentialFile; it tells a clean end of the
// stream (fewer bytes delivered) from input that is cut short, damaged or not
// a zlib stream at all (an error), and inflate checks the Adler-32 when it
// reaches the end. Messages do not name the archive; the caller does.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/file_system.h"

namespace dbe {

inline constexpr int kArchiveLevel = 9;
inline constexpr int kArchiveWindowBits = 15;
inline constexpr int kArchiveMemoryLevel = 8;

class ArchiveWriter {
 public:
  // The file must stay open until Finish() has returned.
  static Status Open(WritableFile& file, std::unique_ptr<ArchiveWriter>* writer);
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  // Compresses the bytes; output goes on to the file as it fills a buffer.
  Status Write(std::span<const std::uint8_t> bytes);
  // Ends the stream, writes what is still pending and releases zlib's state.
  // The caller then flushes and closes the file.
  Status Finish();

  // Uncompressed bytes written so far.
  std::uint64_t content_size() const { return content_size_; }

 private:
  explicit ArchiveWriter(WritableFile& file);
  Status Deflate(int flush);
  Status FlushOutput();

  WritableFile& file_;
  z_stream stream_{};
  bool live_ = false;
  std::vector<std::uint8_t> output_;
  std::uint64_t content_size_ = 0;
};

class ArchiveReader {
 public:
  static Status Open(SequentialFile& file, std::unique_ptr<ArchiveReader>* reader);
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  // Delivers n bytes of content into buffer; *got is less than n only when
  // the zlib stream has ended there. Input that ends before the stream does,
  // or that cannot be inflated, is an error.
  Status Read(std::size_t n, std::uint8_t* buffer, std::size_t* got);

  // Checks that the content ends here: the stream ends with its next byte
  // (its checksum verified) and the file ends with the stream.
  Status Finish();

  // Content bytes delivered so far.
  std::uint64_t content_size() const { return content_size_; }

 private:
  explicit ArchiveReader(SequentialFile& file);
  Status Refill();
  Status InflateError(int code) const;

  SequentialFile& file_;
  z_stream stream_{};
  bool live_ = false;
  std::vector<std::uint8_t> input_;
  bool input_ended_ = false;
  bool stream_ended_ = false;
  std::uint64_t file_bytes_ = 0;
  std::uint64_t content_size_ = 0;
};

}  // namespace dbe
