// The zlib stream that is a rollback archive, written and read a piece at a
// time so that neither side holds a whole data-base file in memory.
//
// ArchiveWriter deflates into a WritableFile at level 9 with the deflate
// method, window bits 15, memory level 8 and the default strategy, so an
// archive starts with 0x78 0xDA and ends with the Adler-32 of its content.
// It cuts the content into blocks of kArchiveBlockSize and compresses them on
// worker threads, each block primed with the 32 KiB before it, then writes
// them in order as one stream: any zlib inflater reads it. The archive's
// bytes do not depend on the number of threads, and all file operations stay
// on the calling thread in an order that does not depend on timing.
//
// ArchiveReader inflates from a SequentialFile; it tells a clean end of the
// stream (fewer bytes delivered) from input that is cut short, damaged or not
// a zlib stream at all (an error), and inflate checks the Adler-32 when it
// reaches the end. Messages do not name the archive; the caller does.
#pragma once

#include <zlib.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "platform/file_system.h"

namespace dbe {

inline constexpr int kArchiveLevel = 9;
inline constexpr int kArchiveWindowBits = 15;
inline constexpr int kArchiveMemoryLevel = 8;
// Large enough that the cuts between blocks cost next to nothing in size,
// small enough that a data base gives every thread many blocks.
inline constexpr std::size_t kArchiveBlockSize = std::size_t{1} << 20;

class BlockCompressor;

class ArchiveWriter {
 public:
  // The file must stay open until Finish() has returned. Compresses on
  // `threads` worker threads; with one, on the calling thread alone.
  static Status Open(WritableFile& file, std::unique_ptr<ArchiveWriter>* writer,
                     unsigned threads = std::thread::hardware_concurrency());
  // Stops and joins the worker threads, also when the archive failed midway.
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  // Takes the bytes in; compressed output goes on to the file as the blocks
  // before them are done.
  Status Write(std::span<const std::uint8_t> bytes);
  // Ends the stream, writes what is still pending and stops the threads.
  // The caller then flushes and closes the file.
  Status Finish();

  // Uncompressed bytes written so far.
  std::uint64_t content_size() const { return content_size_; }

 private:
  struct Block;

  explicit ArchiveWriter(WritableFile& file);
  Status Start(unsigned threads);
  void WorkerLoop(BlockCompressor& compressor);
  void StopWorkers();
  Status BeginBlock();
  void SubmitBlock(bool last);
  Status WriteOldestBlock();
  Status Emit(std::span<const std::uint8_t> bytes);
  Status FlushOutput();
  Status Fail(Status status);

  WritableFile& file_;
  bool live_ = false;
  std::uint64_t content_size_ = 0;

  // A ring of blocks in flight: block n lives in blocks_[n % size]. A block
  // is written out before its place is filled again, which bounds memory.
  std::vector<std::unique_ptr<Block>> blocks_;
  std::uint64_t blocks_begun_ = 0;
  std::uint64_t blocks_written_ = 0;
  bool filling_ = false;
  // The last 32 KiB of the content taken so far: the next block's dictionary.
  std::vector<std::uint8_t> tail_;
  std::uint32_t adler_ = 1;  // of the blocks written
  std::vector<std::uint8_t> output_;

  // Without workers the calling thread compresses each block as it fills.
  std::vector<std::unique_ptr<BlockCompressor>> compressors_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable work_done_;
  std::deque<Block*> queue_;  // guarded by mutex_, as are the blocks' results
  bool stopping_ = false;     // guarded by mutex_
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
