/*
 * Writes the ascending indices of the matching records over the front of ViewIndex and does not
 * resize it, so only the returned count tells where the rows end. Both filters hand their
 * unrestricted case to ListAll; otherwise one compares Kind and the other runs a byte scan over
 * each name.
 */
#include "catalogue/entry_filters.h"

#include <algorithm>
#include <cstring>

#include "catalogue/category_table.h"

namespace dbe {
namespace {

// The smaller of the two sizes bounds the loop: 5 records with room for 3 rows write 0, 1, 2 and
// return 3.
std::uint32_t ListAll(DataBase& db) {
  const std::size_t count = std::min<std::size_t>(db.RecCount(), db.ViewIndex.size());
  for (std::size_t i = 0; i < count; ++i) db.ViewIndex[i] = static_cast<std::uint32_t>(i);
  return static_cast<std::uint32_t>(count);
}

// Whether the name (at most 32 bytes, NUL-ended when shorter) contains the
// non-empty text.
bool NameContains(const TRec& rec, std::string_view text) {
  const auto* name = reinterpret_cast<const char*>(rec.Name.data());
  const void* nul = std::memchr(name, 0, kNameSize);
  const std::size_t length =
      nul == nullptr ? kNameSize : static_cast<std::size_t>(static_cast<const char*>(nul) - name);
  // Without this test the unsigned subtraction for last_start would wrap.
  if (length < text.size()) return false;
  const char first = text[0];
  const char* at = name;
  const char* const last_start = name + (length - text.size());
  while (at <= last_start) {
    // The + 1 lets last_start itself be found: for "ab" in "aab" the start at 0 fails and the one
    // at 1, the last, matches.
    at = static_cast<const char*>(
        std::memchr(at, first, static_cast<std::size_t>(last_start - at) + 1));
    if (at == nullptr) return false;
    // The first byte is known to match; for a one-byte text this compares nothing and succeeds.
    if (std::memcmp(at + 1, text.data() + 1, text.size() - 1) == 0) return true;
    ++at;
  }
  return false;
}

}  // namespace

std::uint32_t FilterByCategory(DataBase& db, std::uint32_t code) {
  if (code == kAllCategories) return ListAll(db);
  const std::size_t records = db.RecCount();
  std::uint32_t* const rows = db.ViewIndex.data();
  std::size_t count = 0;
  if (db.ViewIndex.size() >= records) {
    // Writes unconditionally and advances on a match: no branch to mispredict.
    // count <= i < records <= the size of ViewIndex, so every write is inside.
    for (std::size_t i = 0; i < records; ++i) {
      rows[count] = static_cast<std::uint32_t>(i);
      count += db.Recs[i].Kind == code;
    }
  } else {
    // Here the view can fill up before the records end, so room is checked before each record.
    for (std::size_t i = 0; i < records && count < db.ViewIndex.size(); ++i) {
      if (db.Recs[i].Kind == code) rows[count++] = static_cast<std::uint32_t>(i);
    }
  }
  return static_cast<std::uint32_t>(count);
}

std::uint32_t SearchByName(DataBase& db, std::string_view text) {
  if (text.empty()) return ListAll(db);
  const std::size_t records = db.RecCount();
  const std::size_t capacity = db.ViewIndex.size();
  std::size_t count = 0;
  if (text.size() > kNameSize) return 0;  // no name is that long
  for (std::size_t i = 0; i < records && count < capacity; ++i) {
    if (NameContains(db.Recs[i], text)) db.ViewIndex[count++] = static_cast<std::uint32_t>(i);
  }
  return static_cast<std::uint32_t>(count);
}

}  // namespace dbe
