/*
 * Converts index records to and from their 44 bytes, field by field, little-endian.
 */
#include "db/trec.h"

#include <cstring>

#include "platform/coding.h"

namespace dbe {

void EncodeRec(const TRec& rec, std::uint8_t* dst) {
  EncodeFixed32(dst, rec.Kind);
  std::memcpy(dst + 4, rec.Name.data(), kNameSize);
  // 4 + 32 puts Offset at byte 36 and Size at 40.
  EncodeFixed32(dst + 4 + kNameSize, rec.Offset);
  EncodeFixed32(dst + 8 + kNameSize, rec.Size);
}

TRec DecodeRec(const std::uint8_t* src) {
  TRec rec;
  rec.Kind = DecodeFixed32(src);
  // Copies all 32 bytes, so any after the NUL survive a round trip.
  std::memcpy(rec.Name.data(), src + 4, kNameSize);
  rec.Offset = DecodeFixed32(src + 4 + kNameSize);
  rec.Size = DecodeFixed32(src + 8 + kNameSize);
  return rec;
}

}  // namespace dbe
