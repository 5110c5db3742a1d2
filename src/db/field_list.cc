#include "db/field_list.h"

#include <cstring>

#include "platform/coding.h"

namespace dbe {

Status ReadFieldList(TGXFieldList& list, MemoryImage& stream, std::uint64_t start,
                     const std::string& source) {
  const std::uint64_t begin = static_cast<std::uint32_t>(start);
  stream.Seek(static_cast<std::int64_t>(begin), MemoryImage::Origin::kBegin);
  std::uint8_t header[kFieldListHeaderSize];
  if (stream.Read(header, sizeof(header)) != sizeof(header)) {
    return Status::Error(source + ": too short for a field dictionary (" +
                         std::to_string(stream.Size()) + " bytes)");
  }
  const std::uint32_t leading = DecodeFixed32(header);
  const std::uint32_t count = DecodeFixed32(header + 4);
  // The skip is a 32-bit product, as the game's own tools compute it.
  const std::uint32_t skip = static_cast<std::uint32_t>(leading * kLeadingEntrySize);
  const std::uint64_t first = begin + kFieldListHeaderSize + skip;
  const std::uint64_t needed = static_cast<std::uint64_t>(count) * kFieldDescSize;
  if (first > stream.Size() || needed > stream.Size() - first) {
    return Status::Error(source + ": the dictionary names " + std::to_string(count) +
                         " fields after " + std::to_string(leading) +
                         " leading entries, but the file holds only " +
                         std::to_string(stream.Size()) + " bytes");
  }
  std::vector<TFieldDesc> items(count);
  const std::uint8_t* p = stream.Data() + first;
  for (TFieldDesc& item : items) {
    std::memcpy(item.Reserved.data(), p, item.Reserved.size());
    std::memcpy(item.Name.data(), p + 8, kNameSize);
    item.ValueType = DecodeFixed32(p + 8 + kNameSize);
    p += kFieldDescSize;
  }
  list.Count = count;
  list.Items = std::move(items);
  stream.Seek(static_cast<std::int64_t>(first + needed), MemoryImage::Origin::kBegin);
  return Status::Ok();
}

}  // namespace dbe
