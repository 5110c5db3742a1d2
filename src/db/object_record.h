// An object record of db.dat, or a text record of quest.dat: fields back to
// back, each a stored identifier (Id + 1), a length L and L value bytes.
// Nothing before, between or after the fields; the index gives the length.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory_image.h"
#include "platform/status.h"

namespace dbe {

constexpr std::size_t kFieldHeaderSize = 4 + 4;

struct TData {
  std::uint32_t Id = 0;    // stored identifier - 1
  std::uint32_t Size = 0;  // number of value bytes
  std::vector<std::uint8_t> Bytes;  // exactly Size bytes
};

struct TGXObject {
  std::int32_t Count = 0;
  std::int32_t RecIndex = -1;  // record number of its index record, -1 for none
  std::vector<TData> Fields;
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

}  // namespace dbe
