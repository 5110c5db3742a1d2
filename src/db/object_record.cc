#include "db/object_record.h"

#include <cstring>

#include "platform/coding.h"

namespace dbe {

Status ViewFields(const MemoryImage& image, std::uint64_t offset, std::uint64_t size,
                  std::vector<FieldView>* fields) {
  fields->clear();
  const std::uint64_t start = static_cast<std::uint32_t>(offset);
  const std::uint64_t image_size = image.Size();
  const std::uint8_t* bytes = image.Data();

  // A field whose value runs past the record's end is still read whole, but
  // nothing may run past the end of the image.
  std::int64_t remaining = static_cast<std::int64_t>(size);
  std::uint64_t pos = start;
  while (remaining > 0) {
    if (pos > image_size || image_size - pos < kFieldHeaderSize) {
      const std::size_t field = fields->size();
      fields->clear();
      return Status::Error("field " + std::to_string(field) + " of the record at offset " +
                           std::to_string(start) + " runs past the end of the file");
    }
    const std::uint32_t length = DecodeFixed32(bytes + pos + 4);
    if (image_size - pos - kFieldHeaderSize < length) {
      const std::size_t field = fields->size();
      fields->clear();
      return Status::Error("field " + std::to_string(field) + " of the record at offset " +
                           std::to_string(start) + " is " + std::to_string(length) +
                           " bytes long and runs past the end of the file");
    }
    if (fields->size() == INT32_MAX) {
      fields->clear();
      return Status::Error("record at offset " + std::to_string(start) + " has too many fields");
    }
    fields->push_back({DecodeFixed32(bytes + pos) - 1u,
                       std::span(bytes + pos + kFieldHeaderSize, length)});
    pos += kFieldHeaderSize + length;
    // 8 + L is a 32-bit sum, as the record format has always been read.
    remaining -= static_cast<std::uint32_t>(kFieldHeaderSize + length);
  }
  return Status::Ok();
}

Status DecodeObject(TGXObject& object, MemoryImage& image, std::uint64_t offset,
                    std::uint64_t size) {
  object.Fields.clear();
  object.Count = 0;
  std::vector<FieldView> views;
  DBE_RETURN_IF_ERROR(ViewFields(image, offset, size, &views));
  object.Fields.resize(views.size());
  std::uint64_t end = static_cast<std::uint32_t>(offset);
  for (std::size_t i = 0; i < views.size(); ++i) {
    TData& field = object.Fields[i];
    field.Id = views[i].Id;
    field.Size = static_cast<std::uint32_t>(views[i].Bytes.size());
    field.Bytes.assign(views[i].Bytes.begin(), views[i].Bytes.end());
    end += kFieldHeaderSize + field.Size;
  }
  object.Count = static_cast<std::int32_t>(views.size());
  image.Seek(static_cast<std::int64_t>(end), MemoryImage::Origin::kBegin);
  return Status::Ok();
}

Status EncodeObject(const TGXObject& object, MemoryImage& image, std::uint32_t* offset,
                    std::uint32_t* size) {
  std::uint64_t total = 0;
  for (const TData& field : object.Fields) total += kFieldHeaderSize + field.Bytes.size();
  const std::uint64_t at = image.Size();
  if (total > UINT32_MAX || at > UINT32_MAX || total > UINT32_MAX - at) {
    return Status::Error("the record does not fit: the file would grow past 4 GiB");
  }
  std::uint8_t* p = image.Extend(static_cast<std::size_t>(total));
  for (const TData& field : object.Fields) {
    EncodeFixed32(p, field.Id + 1u);
    // The length written is that of the bytes held, so a field whose Size
    // disagrees with its bytes can never make the record lie about itself.
    EncodeFixed32(p + 4, static_cast<std::uint32_t>(field.Bytes.size()));
    if (!field.Bytes.empty()) std::memcpy(p + kFieldHeaderSize, field.Bytes.data(), field.Bytes.size());
    p += kFieldHeaderSize + field.Bytes.size();
  }
  *offset = static_cast<std::uint32_t>(at);
  *size = static_cast<std::uint32_t>(total);
  return Status::Ok();
}

}  // namespace dbe
