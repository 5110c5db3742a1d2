#include "rollback/archive_stream.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/message_catalogue.h"
#include "rollback/block_compressor.h"

namespace dbe {
namespace {

// RFC 1950: deflate with a 32 KiB window (0x78), maximum compression and no
// preset dictionary (0xDA, its check bits making the pair a multiple of 31).
constexpr std::uint8_t kArchiveHeader[] = {0x78, 0xDA};
constexpr std::size_t kOutputBufferSize = 256 * 1024;
constexpr std::size_t kInputBufferSize = 256 * 1024;
// zlib counts in uInt; larger reads go in pieces of this size.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

}  // namespace

// One block of content and, once a worker is done with it, its compressed
// bytes. The calling thread fills it and hands it over under the mutex; it
// reads the result only after `done` was set under the mutex.
struct ArchiveWriter::Block {
  std::vector<std::uint8_t> dictionary;
  std::vector<std::uint8_t> input;
  bool last = false;
  bool done = false;
  Status status;
  std::vector<std::uint8_t> output;
  std::uint32_t adler = 1;
};

ArchiveWriter::ArchiveWriter(WritableFile& file) : file_(file) {}

ArchiveWriter::~ArchiveWriter() { StopWorkers(); }

Status ArchiveWriter::Open(WritableFile& file, std::unique_ptr<ArchiveWriter>* writer,
                           unsigned threads) {
  std::unique_ptr<ArchiveWriter> made(new ArchiveWriter(file));
  DBE_RETURN_IF_ERROR(made->Start(std::max(threads, 1u)));
  *writer = std::move(made);
  return Status::Ok();
}

Status ArchiveWriter::Start(unsigned threads) {
  compressors_.resize(threads);
  for (std::unique_ptr<BlockCompressor>& compressor : compressors_) {
    DBE_RETURN_IF_ERROR(BlockCompressor::Create(&compressor));
  }
  if (threads > 1) {
    for (std::unique_ptr<BlockCompressor>& compressor : compressors_) {
      // A system that refuses more threads gets the work done by fewer.
      try {
        workers_.emplace_back([this, &compressor] { WorkerLoop(*compressor); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  // Two blocks per worker keep every worker busy while the calling thread
  // reads the files and writes the blocks that are done.
  blocks_.resize(workers_.empty() ? 1 : 2 * workers_.size());
  for (std::unique_ptr<Block>& block : blocks_) block = std::make_unique<Block>();
  output_.reserve(kOutputBufferSize);
  live_ = true;
  return Emit(kArchiveHeader);
}

void ArchiveWriter::WorkerLoop(BlockCompressor& compressor) {
  for (;;) {
    Block* block = nullptr;
    {
      std::unique_lock lock(mutex_);
      work_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      block = queue_.front();
      queue_.pop_front();
    }
    std::uint32_t adler = 0;
    Status status =
        compressor.Compress(block->dictionary, block->input, block->last, &block->output, &adler);
    {
      std::lock_guard lock(mutex_);
      block->status = std::move(status);
      block->adler = adler;
      block->done = true;
    }
    work_done_.notify_one();
  }
}

void ArchiveWriter::StopWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

Status ArchiveWriter::Fail(Status status) {
  live_ = false;
  return status;
}

Status ArchiveWriter::Emit(std::span<const std::uint8_t> bytes) {
  output_.insert(output_.end(), bytes.begin(), bytes.end());
  if (output_.size() >= kOutputBufferSize) return FlushOutput();
  return Status::Ok();
}

Status ArchiveWriter::FlushOutput() {
  if (!output_.empty()) DBE_RETURN_IF_ERROR(file_.Append(output_));
  output_.clear();
  return Status::Ok();
}

// Writes out the block whose place is needed before it is filled again, so
// the file sees the same operations in the same order on every run.
Status ArchiveWriter::BeginBlock() {
  if (blocks_begun_ - blocks_written_ == blocks_.size()) {
    DBE_RETURN_IF_ERROR(WriteOldestBlock());
  }
  Block& block = *blocks_[blocks_begun_ % blocks_.size()];
  block.dictionary = tail_;
  block.input.clear();
  block.input.reserve(kArchiveBlockSize);
  block.last = false;
  block.done = false;
  filling_ = true;
  return Status::Ok();
}

void ArchiveWriter::SubmitBlock(bool last) {
  Block& block = *blocks_[blocks_begun_ % blocks_.size()];
  block.last = last;
  const std::size_t keep = std::min(block.input.size(), kDeflateWindowSize);
  tail_.insert(tail_.end(), block.input.end() - static_cast<std::ptrdiff_t>(keep),
               block.input.end());
  if (tail_.size() > kDeflateWindowSize) {
    tail_.erase(tail_.begin(), tail_.end() - static_cast<std::ptrdiff_t>(kDeflateWindowSize));
  }
  ++blocks_begun_;
  filling_ = false;
  if (workers_.empty()) {
    block.status = compressors_.front()->Compress(block.dictionary, block.input, block.last,
                                                  &block.output, &block.adler);
    block.done = true;
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(&block);
  }
  work_ready_.notify_one();
}

Status ArchiveWriter::WriteOldestBlock() {
  Block& block = *blocks_[blocks_written_ % blocks_.size()];
  {
    std::unique_lock lock(mutex_);
    work_done_.wait(lock, [&block] { return block.done; });
  }
  DBE_RETURN_IF_ERROR(block.status);
  adler_ = static_cast<std::uint32_t>(
      adler32_combine(adler_, block.adler, static_cast<z_off_t>(block.input.size())));
  DBE_RETURN_IF_ERROR(Emit(block.output));
  ++blocks_written_;
  return Status::Ok();
}

Status ArchiveWriter::Write(std::span<const std::uint8_t> bytes) {
  if (!live_) return Status::Error(Message(CoreMessage::kArchiveWriteAfterEnd));
  while (!bytes.empty()) {
    if (!filling_) {
      Status status = BeginBlock();
      if (!status.ok()) return Fail(status);
    }
    std::vector<std::uint8_t>& input = blocks_[blocks_begun_ % blocks_.size()]->input;
    const std::size_t take = std::min(bytes.size(), kArchiveBlockSize - input.size());
    input.insert(input.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
    content_size_ += take;
    bytes = bytes.subspan(take);
    if (input.size() == kArchiveBlockSize) SubmitBlock(false);
  }
  return Status::Ok();
}

Status ArchiveWriter::Finish() {
  if (!live_) return Status::Error(Message(CoreMessage::kArchiveFinishedTwice));
  Status status = [this]() -> Status {
    // The last block ends the deflate stream, even when it is empty.
    if (!filling_) DBE_RETURN_IF_ERROR(BeginBlock());
    SubmitBlock(true);
    while (blocks_written_ < blocks_begun_) DBE_RETURN_IF_ERROR(WriteOldestBlock());
    // RFC 1950 stores the Adler-32 most significant byte first.
    const std::uint8_t trailer[4] = {
        static_cast<std::uint8_t>(adler_ >> 24), static_cast<std::uint8_t>(adler_ >> 16),
        static_cast<std::uint8_t>(adler_ >> 8), static_cast<std::uint8_t>(adler_)};
    DBE_RETURN_IF_ERROR(Emit(trailer));
    return FlushOutput();
  }();
  live_ = false;
  StopWorkers();
  return status;
}

ArchiveReader::ArchiveReader(SequentialFile& file) : file_(file), input_(kInputBufferSize) {}

ArchiveReader::~ArchiveReader() {
  if (live_) inflateEnd(&stream_);
}

Status ArchiveReader::Open(SequentialFile& file, std::unique_ptr<ArchiveReader>* reader) {
  std::unique_ptr<ArchiveReader> made(new ArchiveReader(file));
  // Window bits 15 without the gzip flag: only a zlib stream (RFC 1950) is
  // accepted, and its Adler-32 trailer is checked.
  const int code = inflateInit2(&made->stream_, kArchiveWindowBits);
  if (code != Z_OK) {
    return Status::Error(Message(CoreMessage::kCannotStartDecompressor,
                                 {{"detail", ZlibReason(made->stream_, code)}}));
  }
  made->live_ = true;
  *reader = std::move(made);
  return Status::Ok();
}

Status ArchiveReader::Refill() {
  std::size_t got = 0;
  DBE_RETURN_IF_ERROR(file_.Read(input_.size(), input_.data(), &got));
  if (got == 0) input_ended_ = true;
  file_bytes_ += got;
  stream_.next_in = input_.data();
  stream_.avail_in = static_cast<uInt>(got);
  return Status::Ok();
}

Status ArchiveReader::InflateError(int code) const {
  switch (code) {
    case Z_NEED_DICT:
      return Status::Damaged(Message(CoreMessage::kArchiveNeedsDictionary));
    case Z_MEM_ERROR:
      return Status::Error(Message(CoreMessage::kOutOfMemoryUnpacking));
    case Z_DATA_ERROR:
      // A failure inside the two header bytes means the file is no zlib
      // stream at all; later it is a damaged one.
      if (stream_.total_out == 0 && stream_.total_in <= 2) {
        return Status::Damaged(
            Message(CoreMessage::kNotAnArchive, {{"detail", ZlibReason(stream_, code)}}));
      }
      return Status::Damaged(
          Message(CoreMessage::kArchiveDamaged, {{"detail", ZlibReason(stream_, code)}}));
    default:
      return Status::Damaged(
          Message(CoreMessage::kArchiveCannotBeUnpacked, {{"detail", ZlibReason(stream_, code)}}));
  }
}

Status ArchiveReader::Read(std::size_t n, std::uint8_t* buffer, std::size_t* got) {
  *got = 0;
  if (!live_) return Status::Error(Message(CoreMessage::kArchiveReadAfterClose));
  while (*got < n && !stream_ended_) {
    const std::size_t piece = std::min(n - *got, kMaxPiece);
    stream_.next_out = buffer + *got;
    stream_.avail_out = static_cast<uInt>(piece);
    while (stream_.avail_out > 0) {
      if (stream_.avail_in == 0 && !input_ended_) DBE_RETURN_IF_ERROR(Refill());
      const int code = inflate(&stream_, Z_NO_FLUSH);
      if (code == Z_STREAM_END) {
        stream_ended_ = true;
        break;
      }
      if (code == Z_BUF_ERROR && stream_.avail_in == 0 && input_ended_) {
        if (file_bytes_ == 0) return Status::Damaged(Message(CoreMessage::kArchiveEmpty));
        return Status::Damaged(Message(CoreMessage::kArchiveCutShort, {{"size", file_bytes_}}));
      }
      if (code != Z_OK && code != Z_BUF_ERROR) return InflateError(code);
    }
    const std::size_t delivered = piece - stream_.avail_out;
    *got += delivered;
    content_size_ += delivered;
  }
  return Status::Ok();
}

Status ArchiveReader::Finish() {
  if (!stream_ended_) {
    std::uint8_t extra = 0;
    std::size_t got = 0;
    DBE_RETURN_IF_ERROR(Read(1, &extra, &got));
    if (got > 0) {
      return Status::Damaged(
          Message(CoreMessage::kArchiveHoldsMore, {{"number", content_size_ - got}}));
    }
  }
  if (stream_.avail_in == 0 && !input_ended_) DBE_RETURN_IF_ERROR(Refill());
  if (stream_.avail_in > 0) {
    return Status::Damaged(Message(CoreMessage::kArchiveTrailingBytes));
  }
  return Status::Ok();
}

}  // namespace dbe
