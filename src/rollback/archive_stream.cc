#include "rollback/archive_stream.h"

#include <algorithm>
#include <string>

namespace dbe {
namespace {

constexpr std::size_t kOutputBufferSize = 256 * 1024;
constexpr std::size_t kInputBufferSize = 256 * 1024;
// zlib counts in uInt; larger spans go in pieces of this size.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

std::string ZlibText(const z_stream& stream, int code) {
  if (stream.msg != nullptr) return stream.msg;
  return "zlib error " + std::to_string(code);
}

}  // namespace

ArchiveWriter::ArchiveWriter(WritableFile& file) : file_(file), output_(kOutputBufferSize) {}

ArchiveWriter::~ArchiveWriter() {
  if (live_) deflateEnd(&stream_);
}

Status ArchiveWriter::Open(WritableFile& file, std::unique_ptr<ArchiveWriter>* writer) {
  std::unique_ptr<ArchiveWriter> made(new ArchiveWriter(file));
  const int code = deflateInit2(&made->stream_, kArchiveLevel, Z_DEFLATED, kArchiveWindowBits,
                                kArchiveMemoryLevel, Z_DEFAULT_STRATEGY);
  if (code != Z_OK) {
    return Status::Error("cannot start the compressor: " + ZlibText(made->stream_, code));
  }
  made->live_ = true;
  made->stream_.next_out = made->output_.data();
  made->stream_.avail_out = static_cast<uInt>(made->output_.size());
  *writer = std::move(made);
  return Status::Ok();
}

Status ArchiveWriter::FlushOutput() {
  const std::size_t pending = output_.size() - stream_.avail_out;
  if (pending > 0) DBE_RETURN_IF_ERROR(file_.Append({output_.data(), pending}));
  stream_.next_out = output_.data();
  stream_.avail_out = static_cast<uInt>(output_.size());
  return Status::Ok();
}

Status ArchiveWriter::Deflate(int flush) {
  for (;;) {
    const int code = deflate(&stream_, flush);
    if (code == Z_STREAM_END) return FlushOutput();
    if (code != Z_OK && code != Z_BUF_ERROR) {
      return Status::Error("the compressor failed: " + ZlibText(stream_, code));
    }
    if (stream_.avail_out == 0) {
      DBE_RETURN_IF_ERROR(FlushOutput());
      continue;
    }
    // Room was left in the output, so deflate took all the input it was given.
    if (flush == Z_NO_FLUSH) return Status::Ok();
    if (code == Z_BUF_ERROR) return Status::Error("the compressor stopped before the end");
  }
}

Status ArchiveWriter::Write(std::span<const std::uint8_t> bytes) {
  if (!live_) return Status::Error("write to a finished archive");
  while (!bytes.empty()) {
    const std::size_t piece = std::min(bytes.size(), kMaxPiece);
    stream_.next_in = const_cast<Bytef*>(bytes.data());
    stream_.avail_in = static_cast<uInt>(piece);
    DBE_RETURN_IF_ERROR(Deflate(Z_NO_FLUSH));
    content_size_ += piece;
    bytes = bytes.subspan(piece);
  }
  return Status::Ok();
}

Status ArchiveWriter::Finish() {
  if (!live_) return Status::Error("the archive was finished already");
  stream_.next_in = nullptr;
  stream_.avail_in = 0;
  Status status = Deflate(Z_FINISH);
  deflateEnd(&stream_);
  live_ = false;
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
    return Status::Error("cannot start the decompressor: " + ZlibText(made->stream_, code));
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
      return Status::Error("not a rollback archive (its zlib stream needs a preset dictionary)");
    case Z_MEM_ERROR:
      return Status::Error("out of memory while unpacking the archive");
    case Z_DATA_ERROR:
      // A failure inside the two header bytes means the file is no zlib
      // stream at all; later it is a damaged one.
      if (stream_.total_out == 0 && stream_.total_in <= 2) {
        return Status::Error("not a rollback archive (" + ZlibText(stream_, code) + ")");
      }
      return Status::Error("the archive is damaged (" + ZlibText(stream_, code) + ")");
    default:
      return Status::Error("the archive cannot be unpacked (" + ZlibText(stream_, code) + ")");
  }
}

Status ArchiveReader::Read(std::size_t n, std::uint8_t* buffer, std::size_t* got) {
  *got = 0;
  if (!live_) return Status::Error("read from a closed archive");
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
        if (file_bytes_ == 0) return Status::Error("the archive file is empty");
        return Status::Error("the archive is cut short: its compressed data stops after " +
                             std::to_string(file_bytes_) + " bytes");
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
      return Status::Error(
          "the archive holds more than the four data-base files (content goes on "
          "after byte " +
          std::to_string(content_size_ - got) + ")");
    }
  }
  if (stream_.avail_in == 0 && !input_ended_) DBE_RETURN_IF_ERROR(Refill());
  if (stream_.avail_in > 0) {
    return Status::Error("the archive has bytes after the end of its compressed data");
  }
  return Status::Ok();
}

}  // namespace dbe
