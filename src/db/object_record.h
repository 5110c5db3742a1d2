// An object record of db.dat, or a text record of quest.dat: fields back to
// back, each a stored identifier (Id + 1), a length L and L value bytes.
// Nothing before, between or after the fields; the index gives the length.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/coding.h"
#include "platform/memory_image.h"
#include "platform/message_catalogue.h"
#include "platform/status.h"

namespace dbe {

constexpr std::size_t kFieldHeaderSize = 4 + 4;

struct TData {
  std::uint32_t Id = 0;             // stored identifier - 1
  std::uint32_t Size = 0;           // number of value bytes
  std::vector<std::uint8_t> Bytes;  // exactly Size bytes
};

struct TGXObject {
  std::int32_t RecIndex = -1;  // record number of its index record, -1 for none
  std::vector<TData> Fields;
  // The number of fields: the size of Fields, so that the two cannot
  // disagree. (Each field takes at least 8 bytes of a record below 4 GiB.)
  std::int32_t Count() const { return static_cast<std::int32_t>(Fields.size()); }
};

// Replaces the object's fields by those of the record at offset/size of the
// image (only the low 32 bits of offset count). A last field whose length
// runs past the record's end is still read whole from the bytes after it.
// A field that runs past the end of the image fails: the object is then left
// empty and nothing outside the image has been read.
Status DecodeObject(TGXObject& object, MemoryImage& image, std::uint64_t offset,
                    std::uint64_t size);

// A field as it lies in the image, for callers that only read it: no copy.
struct FieldView {
  std::uint32_t Id = 0;
  std::span<const std::uint8_t> Bytes;  // its Size bytes, inside the image
};

// The fields of the record at offset/size one at a time, by the rules of
// DecodeObject, as views into the image: for callers that handle each field
// as it comes (ViewFields gathers them).
class FieldWalk {
 public:
  enum class Stop {
    kNone,           // still walking, or at the record's end
    kHeaderPastEnd,  // a field's Id and length run past the end of the image
    kValuePastEnd,   // a field's value does (its length is length())
    kTooManyFields,
  };

  FieldWalk(const MemoryImage& image, std::uint64_t offset, std::uint64_t size)
      : bytes_(image.Data()),
        image_size_(image.Size()),
        start_(static_cast<std::uint32_t>(offset)),
        pos_(start_),
        remaining_(static_cast<std::int64_t>(size)) {}

  // The next field; false at the record's end and where a field runs past
  // the end of the image (stop() then says how).
  bool Next(FieldView* field) {
    if (remaining_ <= 0 || stop_ != Stop::kNone) return false;
    if (pos_ > image_size_ || image_size_ - pos_ < kFieldHeaderSize) {
      stop_ = Stop::kHeaderPastEnd;
      return false;
    }
    length_ = DecodeFixed32(bytes_ + pos_ + 4);
    if (image_size_ - pos_ - kFieldHeaderSize < length_) {
      stop_ = Stop::kValuePastEnd;
      return false;
    }
    if (count_ == INT32_MAX) {
      stop_ = Stop::kTooManyFields;
      return false;
    }
    field->Id = DecodeFixed32(bytes_ + pos_) - 1u;
    field->Bytes = std::span(bytes_ + pos_ + kFieldHeaderSize, length_);
    pos_ += kFieldHeaderSize + length_;
    // 8 + L is a 32-bit sum, as the record format has always been read.
    remaining_ -= static_cast<std::uint32_t>(kFieldHeaderSize + length_);
    ++count_;
    return true;
  }

  Stop stop() const { return stop_; }
  // Fields walked so far.
  std::size_t count() const { return count_; }
  // Their bytes, headers included: the record's size exactly when its
  // fields fill it, and not when the last one runs past its end.
  std::uint64_t walked() const { return pos_ - start_; }
  std::uint64_t start() const { return start_; }
  std::uint32_t length() const { return length_; }  // of the field last looked at

 private:
  const std::uint8_t* bytes_;
  std::uint64_t image_size_;
  std::uint64_t start_;
  std::uint64_t pos_;
  std::int64_t remaining_;
  std::size_t count_ = 0;
  std::uint32_t length_ = 0;
  Stop stop_ = Stop::kNone;
};

// The fields of the record at offset/size, by the rules of DecodeObject, as
// views into the image; valid while the image is not changed. `fields` is
// replaced (its capacity is kept, so a caller that walks record after record
// does not allocate). On an error it is left empty. The image's position is
// left alone.
Status ViewFields(const MemoryImage& image, std::uint64_t offset, std::uint64_t size,
                  std::vector<FieldView>* fields);

// Appends the object as a new record at the end of the image and returns
// its offset and size there. Fails, appending nothing, when the record would
// end beyond what a 32-bit offset can name.
Status EncodeObject(const TGXObject& object, MemoryImage& image, std::uint32_t* offset,
                    std::uint32_t* size);

// What EncodeObject and RecordSince say of a record that would end beyond
// what a 32-bit offset can name.
inline constexpr std::string_view kRecordPastOffsets = CoreMessage::kRecordPastOffsets.Text;

// A field's header, its stored identifier and its length, at p.
inline void EncodeFieldHeader(std::uint8_t* p, std::uint32_t id, std::uint32_t size) {
  EncodeFixed32(p, id + 1u);
  EncodeFixed32(p + 4, size);
}

// For writers that build a record in place, a field at a time, from values
// that are not a TGXObject (an import): appends a field of `size` value
// bytes at the end of the image, its header written, and returns where its
// value bytes go, for the caller to fill. The record's offset and size are
// then those RecordSince gives.
inline std::uint8_t* AppendField(MemoryImage& image, std::uint32_t id, std::size_t size) {
  std::uint8_t* p = image.Extend(kFieldHeaderSize + size);
  EncodeFieldHeader(p, id, static_cast<std::uint32_t>(size));
  return p + kFieldHeaderSize;
}

// Takes back the end of the field last appended, whose value bytes start at
// `value`: its value becomes its first `size` bytes (no more than it had),
// and the image ends after them. For a value whose length is known only once
// it is written.
inline void ShortenLastField(MemoryImage& image, std::uint8_t* value, std::size_t size) {
  EncodeFixed32(value - 4, static_cast<std::uint32_t>(size));
  image.Truncate(static_cast<std::size_t>(value - image.Data()) + size);
}

// True while every record written so far can still be named by a 32-bit
// offset and size.
inline bool RecordsFitOffsets(const MemoryImage& image) { return image.Size() <= UINT32_MAX; }

// The record written from `start` to the end of the image (by AppendField,
// or as raw bytes), as the offset and size an index entry gives it; fails
// when it ends beyond what a 32-bit offset can name.
Status RecordSince(const MemoryImage& image, std::uint64_t start, std::uint32_t* offset,
                   std::uint32_t* size);

}  // namespace dbe
