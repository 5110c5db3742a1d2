// One block of a deflate stream that is compressed apart from its
// neighbours, so that several blocks can be compressed at once and joined.
//
// The block is raw deflate (no zlib header or trailer; the caller writes
// those for the whole stream) at the archive's level, window and memory
// settings. It is primed with the content just before it as a preset
// dictionary, so that its matches may reach back into the block before, as
// they would in one stream. A block that is not the last ends on a byte
// boundary with an empty stored block and leaves the stream open; the last
// one ends the deflate stream. Blocks compressed this way and written one
// after another form one valid deflate stream of the whole content.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/status.h"

namespace dbe {

// The most content a preset dictionary can use: the 32 KiB of the window.
inline constexpr std::size_t kDeflateWindowSize = std::size_t{1} << 15;

// zlib's reason for a failure of the stream: the sentence of the catalogue
// that says what zlib says, or its code when zlib gives no known words.
Message ZlibReason(const z_stream& stream, int code);

class BlockCompressor {
 public:
  static Status Create(std::unique_ptr<BlockCompressor>* compressor);
  ~BlockCompressor();
  BlockCompressor(const BlockCompressor&) = delete;
  BlockCompressor& operator=(const BlockCompressor&) = delete;

  // Replaces *output with the compressed block and sets *adler to the
  // Adler-32 of the input. The dictionary is the content before the block
  // (only its last 32 KiB count; empty for the first block). The input must
  // be less than 4 GiB.
  Status Compress(std::span<const std::uint8_t> dictionary, std::span<const std::uint8_t> input,
                  bool last, std::vector<std::uint8_t>* output, std::uint32_t* adler);

 private:
  BlockCompressor() = default;

  z_stream stream_{};
};

}  // namespace dbe
