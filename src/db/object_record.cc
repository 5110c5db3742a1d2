#include "db/object_record.h"

#include <cstring>

#include "platform/coding.h"

namespace dbe {

Status DecodeObject(TGXObject& object, MemoryImage& image, std::uint64_t offset,
                    std::uint64_t size) {
  object.Fields.clear();
  object.Count = 0;
  const std::uint64_t start = static_cast<std::uint32_t>(offset);
  const std::uint64_t image_size = image.Size();
  const std::uint8_t* bytes = image.Data();

  // Counting pass: walk the headers to size the field array once. A field
  // whose value runs past the record's end is still counted and read whole,
  // but nothing may run past the end of the image.
  std::int64_t remaining = static_cast<std::int64_t>(size);
  std::uint64_t pos = start;
  std::int64_t count = 0;
  while (remaining > 0) {
    if (pos > image_size || image_size - pos < kFieldHeaderSize) {
      return Status::Error("field " + std::to_string(count) + " of the record at offset " +
                           std::to_string(start) + " runs past the end of the file");
    }
    const std::uint32_t length = DecodeFixed32(bytes + pos + 4);
    if (image_size - pos - kFieldHeaderSize < length) {
      return Status::Error("field " + std::to_string(count) + " of the record at offset " +
                           std::to_string(start) + " is " + std::to_string(length) +
                           " bytes long and runs past the end of the file");
    }
    pos += kFieldHeaderSize + length;
    ++count;
    // 8 + L is a 32-bit sum, as the record format has always been read.
    remaining -= static_cast<std::uint32_t>(kFieldHeaderSize + length);
  }
  if (count > INT32_MAX) return Status::Error("record at offset " + std::to_string(start) +
                                              " has too many fields");

  object.Fields.resize(static_cast<std::size_t>(count));
  pos = start;
  for (TData& field : object.Fields) {
    field.Id = DecodeFixed32(bytes + pos) - 1u;
    field.Size = DecodeFixed32(bytes + pos + 4);
    field.Bytes.assign(bytes + pos + kFieldHeaderSize, bytes + pos + kFieldHeaderSize + field.Size);
    pos += kFieldHeaderSize + field.Size;
  }
  object.Count = static_cast<std::int32_t>(count);
  image.Seek(static_cast<std::int64_t>(pos), MemoryImage::Origin::kBegin);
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
  std::vector<std::uint8_t> record;
  record.reserve(static_cast<std::size_t>(total));
  for (const TData& field : object.Fields) {
    PutFixed32(&record, field.Id + 1u);
    // The length written is that of the bytes held, so a field whose Size
    // disagrees with its bytes can never make the record lie about itself.
    PutFixed32(&record, static_cast<std::uint32_t>(field.Bytes.size()));
    PutBytes(&record, field.Bytes);
  }
  image.Seek(0, MemoryImage::Origin::kEnd);
  image.Write(record.data(), record.size());
  *offset = static_cast<std::uint32_t>(at);
  *size = static_cast<std::uint32_t>(total);
  return Status::Ok();
}

}  // namespace dbe
