#include "db/field_list.h"

#include <algorithm>
#include <cstring>

#include "platform/coding.h"
#include "platform/message_catalogue.h"

namespace dbe {
namespace {

// Descriptions are read this many at a time, so that memory follows what
// the file holds, never what a damaged count claims.
constexpr std::size_t kDescriptionsPerRead = 1024;
// No dictionary of the game comes near this; a count beyond it is damage.
constexpr std::uint64_t kMaxDescriptionBytes = 1ull << 30;

TFieldDesc DecodeFieldDesc(const std::uint8_t* p) {
  TFieldDesc item;
  std::memcpy(item.Reserved.data(), p, item.Reserved.size());
  std::memcpy(item.Name.data(), p + 8, kNameSize);
  item.ValueType = DecodeFixed32(p + 8 + kNameSize);
  return item;
}

}  // namespace

Status ReadFieldList(TGXFieldList& list, SequentialFile& stream, std::uint64_t start,
                     const std::string& source) {
  DBE_RETURN_IF_ERROR(stream.Skip(static_cast<std::uint32_t>(start)));
  std::uint8_t header[kFieldListHeaderSize];
  std::size_t got = 0;
  DBE_RETURN_IF_ERROR(ReadUpTo(stream, sizeof(header), header, &got));
  if (got < sizeof(header)) {
    return Status::Damaged(
        Message(CoreMessage::kDictionaryTooShort, {{"file", source}, {"size", got}}));
  }
  const std::uint32_t leading = DecodeFixed32(header);
  const std::uint32_t count = DecodeFixed32(header + 4);
  if (std::uint64_t{count} * kFieldDescSize > kMaxDescriptionBytes) {
    return Status::Damaged(
        Message(CoreMessage::kDictionaryTooManyFields, {{"file", source}, {"count", count}}));
  }
  // The skip is a 32-bit product, as the game's own tools compute it.
  DBE_RETURN_IF_ERROR(stream.Skip(static_cast<std::uint32_t>(leading * kLeadingEntrySize)));

  std::vector<TFieldDesc> items;
  items.reserve(std::min<std::size_t>(count, kDescriptionsPerRead));
  std::vector<std::uint8_t> buffer(std::min<std::size_t>(count, kDescriptionsPerRead) *
                                   kFieldDescSize);
  while (items.size() < count) {
    const std::size_t n = std::min<std::size_t>(count - items.size(), kDescriptionsPerRead);
    DBE_RETURN_IF_ERROR(ReadUpTo(stream, n * kFieldDescSize, buffer.data(), &got));
    if (got < n * kFieldDescSize) {
      return Status::Damaged(Message(CoreMessage::kDictionaryEndsEarly,
                                     {{"file", source},
                                      {"count", count},
                                      {"number", leading},
                                      {"found", items.size() + got / kFieldDescSize}}));
    }
    for (std::size_t i = 0; i < n; ++i)
      items.push_back(DecodeFieldDesc(&buffer[i * kFieldDescSize]));
  }
  list.Items = std::move(items);
  return Status::Ok();
}

}  // namespace dbe
