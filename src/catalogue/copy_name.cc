#include "catalogue/copy_name.h"

#include <cstdint>
#include <vector>

#include "catalogue/object_edits.h"

namespace dbe {
namespace {

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The name without a number at its end ("Лазер 2" -> "Лазер").
std::string_view BaseOf(std::string_view name) {
  const std::size_t space = name.rfind(' ');
  if (space == std::string_view::npos || space == 0) return name;
  return AllDigits(name.substr(space + 1)) ? name.substr(0, space) : name;
}

std::string Numbered(std::string_view base, std::uint64_t number) {
  const std::string suffix = " " + std::to_string(number);
  if (base.size() + suffix.size() > kNameSize) base = base.substr(0, kNameSize - suffix.size());
  return std::string(base) + suffix;
}

}  // namespace

std::string FreeCopyName(const DataBase& db, std::string_view name) {
  const std::string_view base = BaseOf(name);
  // The numbers taken after this base, in one pass over both tables; a
  // number beyond the count of names cannot be the first free one.
  const std::size_t names = db.Recs.size() + db.QuestRecs.size();
  std::vector<bool> taken(names + 3, false);
  auto note = [&](const TRec& rec) {
    const std::string_view text = NameText(rec.Name);
    if (text.size() <= base.size() + 1 || text.substr(0, base.size()) != base ||
        text[base.size()] != ' ') {
      return;
    }
    const std::string_view digits = text.substr(base.size() + 1);
    if (!AllDigits(digits) || digits.size() > 9) return;
    const std::size_t number = std::stoul(std::string(digits));
    if (number < taken.size()) taken[number] = true;
  };
  for (const TRec& rec : db.Recs) note(rec);
  for (const TRec& rec : db.QuestRecs) note(rec);
  // A name cut to make room for its number may still be taken: the check
  // of a new name has the last word.
  for (std::uint64_t number = 2;; ++number) {
    if (number < taken.size() && taken[number]) continue;
    std::string candidate = Numbered(base, number);
    if (CheckNewName(db, candidate).ok()) return candidate;
  }
}

}  // namespace dbe
