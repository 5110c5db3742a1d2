// Speed of the catalogue: the text links, the name search and the category
// filter over a million records, each beside the plain loop it must keep up
// with, and the float text forms.
//
//   text links:  1,000,000 objects at most 12 times 100,000 (BM_HashAllNames
//                shows how much of that growth the machine's memory alone makes)
//   search:      at most 2 times a memmem scan over the same names
//   filter:      at most 2 times a loop comparing the Kind words
//   float texts: at least 2 million values a second each way
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "catalogue/entry_filters.h"
#include "catalogue/float_text.h"
#include "catalogue/name_key.h"
#include "catalogue/text_links.h"
#include "db/database.h"
#include "platform/posix_file_system.h"

namespace dbe {
namespace {

constexpr std::uint32_t kSeed = 20240611;

void SetName(TRec& rec, const std::string& name) {
  rec.Name.fill(0);
  std::memcpy(rec.Name.data(), name.data(), std::min(name.size(), kNameSize));
}

// Names like the game's: a word or two, some Cyrillic, a number.
std::string MakeName(std::mt19937& random, std::uint32_t number) {
  static const char* const kWords[] = {"Laser",
                                       "Plasma",
                                       "Glider",
                                       "Rocket",
                                       "Shield",
                                       "Engine",
                                       "Reactor",
                                       "Probe",
                                       "Mine",
                                       "Cargo",
                                       "\xCB\xE0\xE7\xE5\xF0",
                                       "\xD0\xE0\xEA\xE5\xF2\xE0"};
  std::string name = kWords[random() % std::size(kWords)];
  if (random() % 2) {
    name += ' ';
    name += kWords[random() % std::size(kWords)];
  }
  name += ' ';
  name += std::to_string(number);
  return name.substr(0, kNameSize);
}

// A loaded data base of `count` objects and `count` text records: most
// objects of linked kinds, most of them with a text record of the same name
// somewhere in quest.ind, some names carried by two text records.
struct Fixture {
  PosixFileSystem files;
  DataBase db{files};

  explicit Fixture(std::uint32_t count) {
    std::mt19937 random(kSeed);
    db.Recs.resize(count);
    db.QuestRecs.resize(count);
    db.ViewIndex.resize(count);
    db.TextLink.resize(count);
    std::vector<std::uint32_t> order(count);
    for (std::uint32_t i = 0; i < count; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    for (std::uint32_t i = 0; i < count; ++i) {
      db.Recs[i].Kind = random() % 32;
      const std::string name = MakeName(random, i);
      SetName(db.Recs[i], name);
      db.ViewIndex[i] = i;
      // 1 in 8 objects has no text record; 1 in 16 has its name twice.
      const std::uint32_t roll = random() % 16;
      const std::string text_name = roll < 2 ? "Text " + std::to_string(i) : name;
      SetName(db.QuestRecs[order[i]], text_name);
      if (roll == 2) SetName(db.QuestRecs[order[(i + 1) % count]], name);
    }
  }
};

Fixture& SharedFixture(std::uint32_t count) {
  static std::unique_ptr<Fixture> fixture;
  if (!fixture || fixture->db.RecCount() != count) fixture = std::make_unique<Fixture>(count);
  return *fixture;
}

void BM_BuildTextLinks(benchmark::State& state) {
  Fixture& fixture = SharedFixture(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) {
    BuildTextLinks(fixture.db);
    benchmark::DoNotOptimize(fixture.db.TextLink.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildTextLinks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The least that matching names can cost: reading every name of both tables
// once and hashing it. Its own growth from 100,000 to 1,000,000 records is
// what the memory of this machine adds when the tables outgrow the cache.
void BM_HashAllNames(benchmark::State& state) {
  Fixture& fixture = SharedFixture(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (const TRec& rec : fixture.db.QuestRecs) sum += HashOfKey(KeyOfName(rec.Name));
    for (const TRec& rec : fixture.db.Recs) sum += HashOfKey(KeyOfName(rec.Name));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HashAllNames)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

constexpr std::uint32_t kMillion = 1000000;
constexpr const char* kNeedle = "Reactor 1";

void BM_SearchByName(benchmark::State& state) {
  Fixture& fixture = SharedFixture(kMillion);
  std::uint32_t rows = 0;
  for (auto _ : state) {
    rows = SearchByName(fixture.db, kNeedle);
    benchmark::DoNotOptimize(fixture.db.ViewIndex.data());
  }
  state.counters["rows"] = rows;
  state.SetItemsProcessed(state.iterations() * kMillion);
}
BENCHMARK(BM_SearchByName)->Unit(benchmark::kMillisecond);

// The plain scan the search is measured against: memmem over each name.
void BM_MemmemScan(benchmark::State& state) {
  Fixture& fixture = SharedFixture(kMillion);
  const std::size_t needle_size = std::strlen(kNeedle);
  std::uint32_t rows = 0;
  for (auto _ : state) {
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < kMillion; ++i) {
      const char* name = reinterpret_cast<const char*>(fixture.db.Recs[i].Name.data());
      if (memmem(name, strnlen(name, kNameSize), kNeedle, needle_size) != nullptr) {
        fixture.db.ViewIndex[count++] = i;
      }
    }
    rows = count;
    benchmark::DoNotOptimize(fixture.db.ViewIndex.data());
  }
  state.counters["rows"] = rows;
  state.SetItemsProcessed(state.iterations() * kMillion);
}
BENCHMARK(BM_MemmemScan)->Unit(benchmark::kMillisecond);

constexpr std::uint32_t kWeapons = 9;

void BM_FilterByCategory(benchmark::State& state) {
  Fixture& fixture = SharedFixture(kMillion);
  for (auto _ : state) {
    benchmark::DoNotOptimize(FilterByCategory(fixture.db, kWeapons));
    benchmark::DoNotOptimize(fixture.db.ViewIndex.data());
  }
  state.SetItemsProcessed(state.iterations() * kMillion);
}
BENCHMARK(BM_FilterByCategory)->Unit(benchmark::kMillisecond);

// The plain loop the filter is measured against.
void BM_KindLoop(benchmark::State& state) {
  Fixture& fixture = SharedFixture(kMillion);
  for (auto _ : state) {
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < kMillion; ++i) {
      if (fixture.db.Recs[i].Kind == kWeapons) fixture.db.ViewIndex[count++] = i;
    }
    benchmark::DoNotOptimize(count);
    benchmark::DoNotOptimize(fixture.db.ViewIndex.data());
  }
  state.SetItemsProcessed(state.iterations() * kMillion);
}
BENCHMARK(BM_KindLoop)->Unit(benchmark::kMillisecond);

// Floats from every bit pattern, with the short values the game mostly holds.
std::vector<float> SampleFloats() {
  std::mt19937 random(kSeed);
  std::vector<float> values(1 << 14);
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = i % 2 ? std::bit_cast<float>(static_cast<std::uint32_t>(random()))
                      : static_cast<float>(random() % 100000) / 64.0f;
  }
  return values;
}

void BM_FormatFloatValue(benchmark::State& state) {
  const std::vector<float> values = SampleFloats();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatFloatValue(values[i]));
    i = (i + 1) % values.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFloatValue);

// As an exporter writes them: into its own buffer, no string per value.
void BM_WriteFloatValue(benchmark::State& state) {
  const std::vector<float> values = SampleFloats();
  char text[kMaxFloatTextSize];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(WriteFloatValue(values[i], text));
    benchmark::ClobberMemory();
    i = (i + 1) % values.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteFloatValue);

void BM_ParseFloatValue(benchmark::State& state) {
  std::vector<std::string> texts;
  for (float value : SampleFloats()) texts.push_back(FormatFloatValue(value));
  texts.insert(texts.end(), {"2.5", "  .5", "1E3", "-12.75e-2", "0.00195313", "3.4E+0038"});
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseFloatValue(texts[i]));
    i = (i + 1) % texts.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseFloatValue);

}  // namespace
}  // namespace dbe

BENCHMARK_MAIN();
