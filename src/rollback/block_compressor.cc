#include "rollback/block_compressor.h"

#include <cstring>

#include "platform/message_catalogue.h"
#include "rollback/archive_stream.h"

namespace dbe {
namespace {

// Room for the empty stored block that ends a block on a byte boundary, and
// for a last block's end marker, beyond deflateBound().
constexpr std::size_t kFlushRoom = 16;

}  // namespace

Message ZlibReason(const z_stream& stream, int code) {
  // zlib's words are English of its own; each one it can give has its
  // sentence, which reads the same in English.
  static constexpr MessageTemplate kSaid[] = {
      CoreMessage::kZlibIncorrectHeaderCheck, CoreMessage::kZlibUnknownMethod,
      CoreMessage::kZlibInvalidWindowSize,    CoreMessage::kZlibUnknownHeaderFlags,
      CoreMessage::kZlibHeaderCrcMismatch,    CoreMessage::kZlibInvalidBlockType,
      CoreMessage::kZlibInvalidStoredLengths, CoreMessage::kZlibTooManySymbols,
      CoreMessage::kZlibInvalidCodeLengths,   CoreMessage::kZlibInvalidBitLengthRepeat,
      CoreMessage::kZlibMissingEndOfBlock,    CoreMessage::kZlibInvalidLiteralLengths,
      CoreMessage::kZlibInvalidDistances,     CoreMessage::kZlibInvalidLiteralCode,
      CoreMessage::kZlibInvalidDistanceCode,  CoreMessage::kZlibDistanceTooFar,
      CoreMessage::kZlibIncorrectDataCheck,   CoreMessage::kZlibIncorrectLengthCheck,
      CoreMessage::kZlibNeedDictionary,       CoreMessage::kZlibFileError,
      CoreMessage::kZlibStreamError,          CoreMessage::kZlibDataError,
      CoreMessage::kZlibInsufficientMemory,   CoreMessage::kZlibBufferError,
      CoreMessage::kZlibIncompatibleVersion,
  };
  const char* said = stream.msg != nullptr ? stream.msg : zError(code);
  if (said != nullptr) {
    for (const MessageTemplate& sentence : kSaid) {
      if (std::strcmp(said, sentence.Text) == 0) return Message(sentence);
    }
  }
  return Message(CoreMessage::kZlibError, {{"number", code}});
}

Status BlockCompressor::Create(std::unique_ptr<BlockCompressor>* compressor) {
  std::unique_ptr<BlockCompressor> made(new BlockCompressor());
  // Negative window bits give raw deflate: the stream's header and its
  // Adler-32 are written once, around all the blocks.
  const int code = deflateInit2(&made->stream_, kArchiveLevel, Z_DEFLATED, -kArchiveWindowBits,
                                kArchiveMemoryLevel, Z_DEFAULT_STRATEGY);
  if (code != Z_OK) {
    return Status::Error(Message(CoreMessage::kCannotStartCompressor,
                                 {{"detail", ZlibReason(made->stream_, code)}}));
  }
  *compressor = std::move(made);
  return Status::Ok();
}

BlockCompressor::~BlockCompressor() { deflateEnd(&stream_); }

Status BlockCompressor::Compress(std::span<const std::uint8_t> dictionary,
                                 std::span<const std::uint8_t> input, bool last,
                                 std::vector<std::uint8_t>* output, std::uint32_t* adler) {
  *adler =
      static_cast<std::uint32_t>(adler32_z(adler32_z(0, nullptr, 0), input.data(), input.size()));
  int code = deflateReset(&stream_);
  if (code == Z_OK && !dictionary.empty()) {
    if (dictionary.size() > kDeflateWindowSize) {
      dictionary = dictionary.subspan(dictionary.size() - kDeflateWindowSize);
    }
    code = deflateSetDictionary(&stream_, dictionary.data(), static_cast<uInt>(dictionary.size()));
  }
  if (code != Z_OK)
    return Status::Error(
        Message(CoreMessage::kCompressorFailed, {{"detail", ZlibReason(stream_, code)}}));

  output->resize(deflateBound(&stream_, static_cast<uLong>(input.size())) + kFlushRoom);
  stream_.next_in = const_cast<Bytef*>(input.data());
  stream_.avail_in = static_cast<uInt>(input.size());
  std::size_t produced = 0;
  const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
  for (;;) {
    if (produced == output->size()) output->resize(output->size() * 2);
    stream_.next_out = output->data() + produced;
    stream_.avail_out = static_cast<uInt>(output->size() - produced);
    code = deflate(&stream_, flush);
    produced = output->size() - stream_.avail_out;
    if (code == Z_STREAM_END) break;
    if (code != Z_OK && code != Z_BUF_ERROR) {
      return Status::Error(
          Message(CoreMessage::kCompressorFailed, {{"detail", ZlibReason(stream_, code)}}));
    }
    // With room left over, deflate has taken all the input and flushed it;
    // the last block must have reached the stream's end by then.
    if (stream_.avail_out > 0) {
      if (!last) break;
      return Status::Error(Message(CoreMessage::kCompressorStoppedEarly));
    }
  }
  output->resize(produced);
  return Status::Ok();
}

}  // namespace dbe
