#include "catalogue/text_links.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "catalogue/category_table.h"
#include "catalogue/name_key.h"
#include "catalogue/scratch_array.h"

namespace dbe {
namespace {

// The names are matched as a partitioned hash join. Both sides are first
// spread, in one pass each, by the top bits of their names' hashes into
// partitions small enough that one partition's names and hash table stay in
// the processor's cache; then each partition is matched on its own. Every
// pass over the big arrays goes in order, so the time grows in step with the
// number of records, where a single table over all text names would cost a
// cache miss (and on a virtual machine a costly TLB miss) per name once it
// outgrows the cache.

struct KeyedName {
  NameKey Key;
  std::uint32_t Hash;    // low bits of the name's hash, for the partition's table
  std::uint32_t Record;  // record number in its index
};
static_assert(sizeof(KeyedName) == kNameSize + 8);

// About this many text names per partition: some 400 KiB with their table,
// which the processor's second-level cache holds while the partition is
// matched, and few enough partitions that spreading into them stays cheap.
constexpr std::size_t kTextsPerPartition = 8192;
// Partitions grow by blocks of this many names, taken from one pool in turn.
constexpr std::size_t kBlockSize = 128;
constexpr std::uint32_t kNoBlock = 0xFFFFFFFFu;
// How many names ahead a pass fetches the next one it will read.
constexpr std::uint32_t kPrefetchAhead = 8;

struct Partitioning {
  explicit Partitioning(std::size_t text_count)
      : bits(static_cast<int>(std::bit_width(text_count / kTextsPerPartition))),
        count(std::size_t{1} << bits) {}

  std::size_t Of(std::uint64_t hash) const {
    return bits == 0 ? 0 : static_cast<std::size_t>(hash >> (64 - bits));
  }

  int bits;
  std::size_t count;
};

// The names of the records for which `take(i)` holds, spread into
// partitions. A partition is a chain of blocks in the pool; within it the
// names keep index order.
class SpreadNames {
 public:
  template <typename Take>
  SpreadNames(const TRec* recs, std::size_t count, const Partitioning& parts, Take take)
      : pool_((count / kBlockSize + parts.count + 1) * kBlockSize),
        next_(pool_.size() / kBlockSize, kNoBlock),
        first_(parts.count, kNoBlock),
        last_(parts.count, kNoBlock),
        last_fill_(parts.count, kBlockSize) {
    std::uint32_t blocks_used = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (!take(i)) continue;
      const NameKey key = KeyOfName(recs[i].Name);
      const std::uint64_t hash = HashOfKey(key);
      const std::size_t p = parts.Of(hash);
      if (last_fill_[p] == kBlockSize) {
        const std::uint32_t block = blocks_used++;
        (last_[p] == kNoBlock ? first_[p] : next_[last_[p]]) = block;
        last_[p] = block;
        last_fill_[p] = 0;
      }
      pool_[last_[p] * kBlockSize + last_fill_[p]++] =
          KeyedName{key, static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(i)};
    }
  }

  const KeyedName& at(std::uint32_t index) const { return pool_[index]; }

  // Calls visit(index) for the pool index of each name of partition p, in
  // index order.
  template <typename Visit>
  void ForEach(std::size_t p, Visit visit) const {
    for (std::uint32_t block = first_[p]; block != kNoBlock; block = next_[block]) {
      const std::size_t fill = block == last_[p] ? last_fill_[p] : kBlockSize;
      const auto start = static_cast<std::uint32_t>(block * kBlockSize);
      // The blocks of a partition lie apart in the pool: fetch ahead.
      const std::uint32_t next = next_[block];
      for (std::uint32_t k = 0; k < fill; ++k) {
        if (k + kPrefetchAhead < fill) {
          __builtin_prefetch(&pool_[start + k + kPrefetchAhead]);
        } else if (next != kNoBlock) {
          __builtin_prefetch(&pool_[next * kBlockSize + (k + kPrefetchAhead - fill)]);
        }
        visit(start + k);
      }
    }
  }

  std::size_t CountOf(std::size_t p) const {
    std::size_t names = 0;
    for (std::uint32_t block = first_[p]; block != kNoBlock; block = next_[block]) {
      names += block == last_[p] ? last_fill_[p] : kBlockSize;
    }
    return names;
  }

 private:
  ScratchArray<KeyedName> pool_;
  std::vector<std::uint32_t> next_;     // per block: the next block of its partition
  std::vector<std::uint32_t> first_;    // per partition
  std::vector<std::uint32_t> last_;     // per partition
  std::vector<std::size_t> last_fill_;  // per partition: names in its last block
};

}  // namespace

void BuildTextLinks(DataBase& db) {
  std::vector<std::uint32_t>& links = db.TextLink;
  links.assign(db.Recs.size(), kNoRecord);
  const std::size_t objects = db.Recs.size();
  const std::size_t texts = db.QuestRecs.size();
  if (objects == 0 || texts == 0) return;

  const Partitioning parts(texts);
  const SpreadNames text_side(db.QuestRecs.data(), texts, parts, [](std::size_t) { return true; });
  const SpreadNames object_side(db.Recs.data(), objects, parts,
                                [&](std::size_t i) { return LinkedKinds(db.Recs[i].Kind); });

  // One open-addressing table, reused by every partition: a slot holds the
  // pool index of a text name + 1, or 0 when free. (32 bits suffice: a pool
  // past 4 billion names would stand for an index table of some 180 GB.)
  std::vector<std::uint32_t> slots;
  for (std::size_t p = 0; p < parts.count; ++p) {
    const std::size_t part_texts = text_side.CountOf(p);
    if (part_texts == 0) continue;
    const std::size_t mask = std::bit_ceil(2 * part_texts + 1) - 1;
    slots.assign(mask + 1, 0);
    // Text records go in by increasing record number, so the lowest one
    // carrying a name keeps the name's slot.
    text_side.ForEach(p, [&](std::uint32_t index) {
      const KeyedName& name = text_side.at(index);
      for (std::size_t at = name.Hash & mask;; at = (at + 1) & mask) {
        if (slots[at] == 0) {
          slots[at] = index + 1;
          return;
        }
        const KeyedName& held = text_side.at(slots[at] - 1);
        if (held.Hash == name.Hash && held.Key == name.Key) return;
      }
    });
    object_side.ForEach(p, [&](std::uint32_t index) {
      const KeyedName& name = object_side.at(index);
      for (std::size_t at = name.Hash & mask; slots[at] != 0; at = (at + 1) & mask) {
        const KeyedName& held = text_side.at(slots[at] - 1);
        if (held.Hash == name.Hash && held.Key == name.Key) {
          links[name.Record] = held.Record;
          return;
        }
      }
    });
  }
}

}  // namespace dbe
