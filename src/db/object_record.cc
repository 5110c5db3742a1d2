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
  std::vector<FieldView> views;
  const Status viewed = ViewFields(image, offset, size, &views);
  if (!viewed.ok()) {
    object.Fields.clear();
    return viewed;
  }
  // The fields there are already keep their buffers: an object decoded
  // again into the same place allocates nothing more.
  object.Fields.resize(views.size());
  std::uint64_t end = static_cast<std::uint32_t>(offset);
  for (std::size_t i = 0; i < views.size(); ++i) {
    TData& field = object.Fields[i];
    field.Id = views[i].Id;
    field.Size = static_cast<std::uint32_t>(views[i].Bytes.size());
    field.Bytes.assign(views[i].Bytes.begin(), views[i].Bytes.end());
    end += kFieldHeaderSize + field.Size;
  }
  image.Seek(static_cast<std::int64_t>(end), MemoryImage::Origin::kBegin);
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
