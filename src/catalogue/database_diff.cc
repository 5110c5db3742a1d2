#include "catalogue/database_diff.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "catalogue/name_key.h"

namespace dbe {
namespace {

// Namesakes are aligned by their bytes only while the table this takes stays
// small; past it they pair in order.
constexpr std::size_t kMaxAlignmentCells = std::size_t{1} << 22;

bool SameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

class TablePairing {
 public:
  TablePairing(const TRecs& before, const MemoryImage& before_image, const TRecs& after,
               const MemoryImage& after_image, TableDifferences* out)
      : before_(before),
        after_(after),
        before_image_(before_image),
        after_image_(after_image),
        out_(*out) {}

  void Run() {
    out_.BeforeOf.assign(after_.size(), kNoRecord);
    out_.AfterOf.assign(before_.size(), kNoRecord);
    PairNamesakes();
    PairRenamed();
    std::vector<bool> moved = FindMoved();
    for (std::uint32_t i = 0; i < after_.size(); ++i) {
      RecordDifference d;
      d.After = i;
      d.Before = out_.BeforeOf[i];
      if (d.Before != kNoRecord) {
        const TRec& a = after_[i];
        const TRec& b = before_[d.Before];
        d.Renamed = a.Name != b.Name;
        d.KindChanged = a.Kind != b.Kind;
        d.BytesChanged = !SameBytes(Stretch(false, d.Before), Stretch(true, i));
        d.Moved = moved[i];
        if (!d.Renamed && !d.KindChanged && !d.BytesChanged && !d.Moved) continue;
      }
      out_.Records.push_back(d);
    }
    for (std::uint32_t j = 0; j < before_.size(); ++j) {
      if (out_.AfterOf[j] == kNoRecord) out_.Records.push_back({j, kNoRecord});
    }
  }

 private:
  std::span<const std::uint8_t> Stretch(bool after, std::uint32_t i) const {
    return after ? RecordStretch(after_image_, after_[i])
                 : RecordStretch(before_image_, before_[i]);
  }

  void Pair(std::uint32_t b, std::uint32_t a) {
    out_.AfterOf[b] = a;
    out_.BeforeOf[a] = b;
  }

  struct Namesakes {
    std::vector<std::uint32_t> before;
    std::vector<std::uint32_t> after;
  };

  // Record numbers in the order of their names, and of their numbers within
  // a name: sorting takes no allocation a name, as a table of names would.
  struct Named {
    NameKey key;
    std::uint32_t record;
  };
  static int Compare(const NameKey& a, const NameKey& b) {
    for (std::size_t k = 0; k < a.Words.size(); ++k) {
      if (a.Words[k] != b.Words[k]) return a.Words[k] < b.Words[k] ? -1 : 1;
    }
    return 0;
  }
  static std::vector<Named> ByName(const TRecs& recs) {
    std::vector<Named> named(recs.size());
    for (std::uint32_t i = 0; i < recs.size(); ++i) named[i] = {KeyOfName(recs[i].Name), i};
    std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
      const int order = Compare(a.key, b.key);
      return order != 0 ? order < 0 : a.record < b.record;
    });
    return named;
  }

  void PairNamesakes() {
    // Most often the two indexes hold the same names and categories in the
    // same places (values changed, nothing added, removed or moved): then
    // every record pairs with the one at its place, as the rules below
    // would pair it, and nothing needs sorting.
    if (before_.size() == after_.size()) {
      bool same = true;
      for (std::size_t i = 0; same && i < after_.size(); ++i) {
        same = after_[i].Kind == before_[i].Kind &&
               KeyOfName(after_[i].Name) == KeyOfName(before_[i].Name);
      }
      if (same) {
        for (std::uint32_t i = 0; i < after_.size(); ++i) Pair(i, i);
        return;
      }
    }
    const std::vector<Named> after = ByName(after_);
    const std::vector<Named> before = ByName(before_);
    std::size_t a = 0, b = 0;
    while (a < after.size() && b < before.size()) {
      const int order = Compare(after[a].key, before[b].key);
      if (order != 0) {
        (order < 0 ? a : b)++;
        continue;
      }
      std::size_t a_end = a + 1, b_end = b + 1;
      while (a_end < after.size() && after[a_end].key == after[a].key) ++a_end;
      while (b_end < before.size() && before[b_end].key == before[b].key) ++b_end;
      if (a_end - a == 1 && b_end - b == 1) {
        Pair(before[b].record, after[a].record);
      } else {
        Namesakes group;
        for (std::size_t k = a; k < a_end; ++k) group.after.push_back(after[k].record);
        for (std::size_t k = b; k < b_end; ++k) group.before.push_back(before[k].record);
        PairGroup(group);
      }
      a = a_end;
      b = b_end;
    }
  }

  // Namesakes of one category, then what is left of the name in order.
  void PairGroup(const Namesakes& group) {
    std::unordered_map<std::uint32_t, Namesakes> kinds;
    for (const std::uint32_t a : group.after) kinds[after_[a].Kind].after.push_back(a);
    for (const std::uint32_t b : group.before) kinds[before_[b].Kind].before.push_back(b);
    for (const auto& [kind, same] : kinds) PairAligned(same.before, same.after);
    std::vector<std::uint32_t> left_before, left_after;
    for (const std::uint32_t b : group.before) {
      if (out_.AfterOf[b] == kNoRecord) left_before.push_back(b);
    }
    for (const std::uint32_t a : group.after) {
      if (out_.BeforeOf[a] == kNoRecord) left_after.push_back(a);
    }
    PairInOrder(left_before, 0, left_before.size(), left_after, 0, left_after.size());
  }

  void PairInOrder(const std::vector<std::uint32_t>& b, std::size_t b_from, std::size_t b_to,
                   const std::vector<std::uint32_t>& a, std::size_t a_from, std::size_t a_to) {
    while (b_from < b_to && a_from < a_to) Pair(b[b_from++], a[a_from++]);
  }

  // Where the two sides hold as many, in order; otherwise the longest run of
  // records with the same bytes on both sides pairs first, and the records
  // between those pair in order.
  void PairAligned(const std::vector<std::uint32_t>& b, const std::vector<std::uint32_t>& a) {
    if (b.empty() || a.empty()) return;
    if (b.size() == a.size() || b.size() * a.size() > kMaxAlignmentCells) {
      PairInOrder(b, 0, b.size(), a, 0, a.size());
      return;
    }
    const std::size_t n = b.size(), m = a.size();
    // length[x][y]: the longest common run of b[x..] and a[y..].
    std::vector<std::uint32_t> length((n + 1) * (m + 1), 0);
    const auto at = [m](std::size_t x, std::size_t y) { return x * (m + 1) + y; };
    for (std::size_t x = n; x-- > 0;) {
      for (std::size_t y = m; y-- > 0;) {
        length[at(x, y)] = SameBytes(Stretch(false, b[x]), Stretch(true, a[y]))
                               ? length[at(x + 1, y + 1)] + 1
                               : std::max(length[at(x + 1, y)], length[at(x, y + 1)]);
      }
    }
    std::size_t x = 0, y = 0, gap_x = 0, gap_y = 0;
    while (x < n && y < m) {
      if (SameBytes(Stretch(false, b[x]), Stretch(true, a[y])) &&
          length[at(x, y)] == length[at(x + 1, y + 1)] + 1) {
        PairInOrder(b, gap_x, x, a, gap_y, y);
        Pair(b[x], a[y]);
        gap_x = ++x;
        gap_y = ++y;
      } else if (length[at(x + 1, y)] >= length[at(x, y + 1)]) {
        ++x;
      } else {
        ++y;
      }
    }
    PairInOrder(b, gap_x, n, a, gap_y, m);
  }

  // A run of records left over on the after side, between two paired
  // records whose partners keep their order, pairs with the records left over
  // between those partners, each with the next one of its category.
  void PairRenamed() {
    std::uint32_t previous = kNoRecord;  // partner of the last paired record seen
    std::uint32_t i = 0;
    while (i < after_.size()) {
      if (out_.BeforeOf[i] != kNoRecord) {
        previous = out_.BeforeOf[i++];
        continue;
      }
      std::uint32_t end = i;
      while (end < after_.size() && out_.BeforeOf[end] == kNoRecord) ++end;
      const std::uint32_t next =
          end < after_.size() ? out_.BeforeOf[end] : static_cast<std::uint32_t>(before_.size());
      const std::uint32_t from = previous == kNoRecord ? 0 : previous + 1;
      if (from <= next) {
        std::uint32_t candidate = from;
        for (std::uint32_t a = i; a < end; ++a) {
          for (std::uint32_t b = candidate; b < next; ++b) {
            if (out_.AfterOf[b] == kNoRecord && before_[b].Kind == after_[a].Kind) {
              Pair(b, a);
              candidate = b + 1;
              break;
            }
          }
        }
      }
      i = end;
    }
  }

  // The paired records outside the longest run whose partners keep their
  // order (by after record number).
  std::vector<bool> FindMoved() const {
    std::vector<std::uint32_t> paired;  // after record numbers in order
    for (std::uint32_t i = 0; i < after_.size(); ++i) {
      if (out_.BeforeOf[i] != kNoRecord) paired.push_back(i);
    }
    // Patience sorting: tails[k] is the index into `paired` ending the best
    // run of length k + 1 found so far.
    std::vector<std::uint32_t> tails, back(paired.size(), kNoRecord);
    for (std::uint32_t k = 0; k < paired.size(); ++k) {
      const std::uint32_t value = out_.BeforeOf[paired[k]];
      const auto it = std::lower_bound(
          tails.begin(), tails.end(), value,
          [&](std::uint32_t t, std::uint32_t v) { return out_.BeforeOf[paired[t]] < v; });
      if (it != tails.begin()) back[k] = *(it - 1);
      if (it == tails.end()) {
        tails.push_back(k);
      } else {
        *it = k;
      }
    }
    std::vector<bool> moved(after_.size(), false);
    for (const std::uint32_t i : paired) moved[i] = true;
    for (std::uint32_t k = tails.empty() ? kNoRecord : tails.back(); k != kNoRecord; k = back[k]) {
      moved[paired[k]] = false;
    }
    return moved;
  }

  const TRecs& before_;
  const TRecs& after_;
  const MemoryImage& before_image_;
  const MemoryImage& after_image_;
  TableDifferences& out_;
};

}  // namespace

std::span<const std::uint8_t> RecordStretch(const MemoryImage& image, const TRec& rec) {
  if (rec.Offset > image.Size() || image.Size() - rec.Offset < rec.Size) return {};
  return image.Bytes().subspan(rec.Offset, rec.Size);
}

DataBaseDiff CompareDataBases(const DataBase& before, const DataBase& after) {
  DataBaseDiff diff;
  TablePairing(before.Recs, *before.DatImage, after.Recs, *after.DatImage, &diff.Objects).Run();
  TablePairing(before.QuestRecs, *before.QuestImage, after.QuestRecs, *after.QuestImage,
               &diff.Texts)
      .Run();
  return diff;
}

}  // namespace dbe
