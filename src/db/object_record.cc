#include "db/object_record.h"

#include <cstring>

#include "platform/coding.h"
#include "platform/message_catalogue.h"

namespace dbe {

Status ViewFields(const MemoryImage& image, std::uint64_t offset, std::uint64_t size,
                  std::vector<FieldView>* fields) {
  fields->clear();
  FieldWalk walk(image, offset, size);
  FieldView field;
  while (walk.Next(&field)) fields->push_back(field);
  if (walk.stop() == FieldWalk::Stop::kNone) return Status::Ok();

  // A field that runs past the end of the image: nothing of the record.
  fields->clear();
  switch (walk.stop()) {
    case FieldWalk::Stop::kHeaderPastEnd:
      return Status::Damaged(Message(CoreMessage::kFieldPastEnd,
                                     {{"number", walk.count()}, {"offset", walk.start()}}));
    case FieldWalk::Stop::kValuePastEnd:
      return Status::Damaged(
          Message(CoreMessage::kFieldTooLong,
                  {{"number", walk.count()}, {"offset", walk.start()}, {"size", walk.length()}}));
    default:
      return Status::Damaged(Message(CoreMessage::kTooManyFields, {{"offset", walk.start()}}));
  }
}

Status DecodeObject(TGXObject& object, MemoryImage& image, std::uint64_t offset,
                    std::uint64_t size) {
  // The fields there are already keep their buffers: an object decoded
  // again into the same place allocates nothing more.
  FieldWalk walk(image, offset, size);
  std::size_t count = 0;
  for (FieldView view; walk.Next(&view); ++count) {
    if (count == object.Fields.size()) object.Fields.emplace_back();
    TData& field = object.Fields[count];
    field.Id = view.Id;
    field.Size = static_cast<std::uint32_t>(view.Bytes.size());
    field.Bytes.assign(view.Bytes.begin(), view.Bytes.end());
  }
  if (walk.stop() != FieldWalk::Stop::kNone) {
    object.Fields.clear();
    std::vector<FieldView> views;
    return ViewFields(image, offset, size, &views);  // says why, by the same walk
  }
  object.Fields.resize(count);
  image.Seek(static_cast<std::int64_t>(walk.start() + walk.walked()), MemoryImage::Origin::kBegin);
  return Status::Ok();
}

Status EncodeObject(const TGXObject& object, MemoryImage& image, std::uint32_t* offset,
                    std::uint32_t* size) {
  std::uint64_t total = 0;
  for (const TData& field : object.Fields) total += kFieldHeaderSize + field.Bytes.size();
  const std::uint64_t at = image.Size();
  if (total > UINT32_MAX || at > UINT32_MAX || total > UINT32_MAX - at) {
    return Status::Error(Message(CoreMessage::kRecordPastOffsets));
  }
  std::uint8_t* p = image.Extend(static_cast<std::size_t>(total));
  for (const TData& field : object.Fields) {
    // The length written is that of the bytes held, so a field whose Size
    // disagrees with its bytes can never make the record lie about itself.
    EncodeFieldHeader(p, field.Id, static_cast<std::uint32_t>(field.Bytes.size()));
    if (!field.Bytes.empty())
      std::memcpy(p + kFieldHeaderSize, field.Bytes.data(), field.Bytes.size());
    p += kFieldHeaderSize + field.Bytes.size();
  }
  *offset = static_cast<std::uint32_t>(at);
  *size = static_cast<std::uint32_t>(total);
  return Status::Ok();
}

Status RecordSince(const MemoryImage& image, std::uint64_t start, std::uint32_t* offset,
                   std::uint32_t* size) {
  if (!RecordsFitOffsets(image) || start > image.Size()) {
    return Status::Error(Message(CoreMessage::kRecordPastOffsets));
  }
  *offset = static_cast<std::uint32_t>(start);
  *size = static_cast<std::uint32_t>(image.Size() - start);
  return Status::Ok();
}

}  // namespace dbe
