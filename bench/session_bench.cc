// The editing session's write back, undo, redo and save against the core
// work they wrap, on a generated data base of 1,000,000 objects (flushes to
// disk excluded on both sides).
//
// Targets: Write within 1.5 x the core's write of the same object (its lines
// stored, both records encoded, the index pointed at them, the history
// noted); Undo and Redo of a write within 2 x Write of the same object; Save
// (files written and read back, under one lock, stamps checked) within
// 1.2 x SaveDataBase followed by LoadDataBase and BuildTextLinks.
//
// Arg 0: a weapon with a text record as generated; 1: an object of 1,000
// fields.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/edit_history.h"
#include "catalogue/editing_session.h"
#include "catalogue/game_texts.h"
#include "catalogue/text_links.h"
#include "catalogue/value_forms.h"
#include "db/load_database.h"
#include "db/save_database.h"
#include "support/bench_folder.h"

namespace dbe::bench {
namespace {

constexpr std::uint32_t kObjects = 1000000;
constexpr std::uint32_t kBigFields = 1000;
constexpr std::uint32_t kWeapons = 9;

// The first integer field of an object, or kNoRecord.
std::uint32_t IntegerLine(const TGXObject& object, const TGXFieldList& fields) {
  for (std::size_t i = 0; i < object.Fields.size(); ++i) {
    if (FormOf(object.Fields[i], fields) == ValueForm::kInt) return static_cast<std::uint32_t>(i);
  }
  return kNoRecord;
}

// A session on the copy, with the object to write: a weapon with a text
// record and an integer line, made 1,000 fields long for Arg 1.
struct Fixture {
  Fixture() : fs(CopyOfDemo(kObjects, "session")), session(fs) {
    SessionChange change;
    if (!session.Load(LoadMode::kEdit, &change).ok()) std::abort();
    const DataBase& db = session.Db();
    for (std::uint32_t i = 0; i < db.RecCount() && small == kNoRecord; ++i) {
      if (db.Recs[i].Kind != kWeapons || db.TextLink[i] == kNoRecord) continue;
      ObjectDraft draft;
      if (session.Show(i, &draft).ok() && IntegerLine(draft.Object, db.FieldList) != kNoRecord) {
        small = i;
      }
    }
    if (small == kNoRecord) std::abort();
    big = small + 1;
    while (db.Recs[big].Kind != kWeapons || db.TextLink[big] == kNoRecord) ++big;
    ObjectDraft draft;
    if (!session.Show(big, &draft).ok()) std::abort();
    while (draft.Lines.size() < kBigFields) {
      if (!InsertFieldLine(draft, db.FieldList, draft.Lines.size(), 1, "7").ok()) std::abort();
    }
    if (!session.Write(draft, &change).ok()) std::abort();
    // The big object's write is no step of the benchmarks.
    SaveOutcome outcome;
    if (!session.Save(std::nullopt, &outcome, &change).ok()) std::abort();
  }

  NoSyncFileSystem fs;
  EditingSession session;
  std::uint32_t small = kNoRecord;
  std::uint32_t big = kNoRecord;
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

// The shown object with its integer line set to 1000 (k 0) or 1001 (k 1).
struct Drafts {
  ObjectDraft draft[2];
};

Drafts EditedDrafts(EditingSession& session, std::uint32_t record) {
  Drafts drafts;
  for (int k = 0; k < 2; ++k) {
    ObjectDraft& draft = drafts.draft[k];
    if (!session.Show(record, &draft).ok()) std::abort();
    const std::uint32_t line = IntegerLine(draft.Object, session.Db().FieldList);
    if (!SetLineValue(draft, session.Db().FieldList, line, std::to_string(1000 + k)).ok()) {
      std::abort();
    }
  }
  return drafts;
}

std::uint32_t RecordOf(Fixture& f, const benchmark::State& state) {
  return state.range(0) != 0 ? f.big : f.small;
}

// What "Запись в БД" did before the session: the lines stored into a copy
// of the object and its game texts into its text record, both encoded and
// appended, the history noted and the index records pointed at them.
void BM_CoreWrite(benchmark::State& state) {
  Fixture& f = TheFixture();
  const Drafts drafts = EditedDrafts(f.session, RecordOf(f, state));
  DataBase& db = f.session.Db();
  EditHistory history;
  int k = 0;
  for (auto _ : state) {
    const ObjectDraft& draft = drafts.draft[k];
    k = 1 - k;
    TGXObject object = draft.Object;
    for (std::size_t i = 0; i < object.Fields.size(); ++i) {
      StoreLineValue(object.Fields[i],
                     LineValueText(draft.Lines[i], FieldLineHead(object.Fields[i], db.FieldList)),
                     db.FieldList);
    }
    TGXObject text = draft.Text;
    WriteGameTexts(text, draft.GameName, draft.GameDescription);
    std::uint32_t offset = 0, size = 0, text_offset = 0, text_size = 0;
    if (!EncodeObject(object, *db.DatImage, &offset, &size).ok()) std::abort();
    if (!EncodeObject(text, *db.QuestImage, &text_offset, &text_size).ok()) std::abort();
    history.NoteRecordWrite(db, draft.Record, draft.TextRecord);
    db.Recs[draft.Record].Offset = offset;
    db.Recs[draft.Record].Size = size;
    db.QuestRecs[draft.TextRecord].Offset = text_offset;
    db.QuestRecs[draft.TextRecord].Size = text_size;
    benchmark::DoNotOptimize(db.Recs.data());
  }
  state.counters["fields"] = static_cast<double>(drafts.draft[0].Lines.size());
}
BENCHMARK(BM_CoreWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SessionWrite(benchmark::State& state) {
  Fixture& f = TheFixture();
  const Drafts drafts = EditedDrafts(f.session, RecordOf(f, state));
  int k = 0;
  SessionChange change;
  for (auto _ : state) {
    if (!f.session.Write(drafts.draft[k], &change).ok()) std::abort();
    k = 1 - k;
  }
  state.counters["fields"] = static_cast<double>(drafts.draft[0].Lines.size());
}
BENCHMARK(BM_SessionWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Undo (or redo) of the last of two writes, each followed by the other, so
// that every round starts from the same state.
void StepAfterWrite(benchmark::State& state, bool undo) {
  Fixture& f = TheFixture();
  const Drafts drafts = EditedDrafts(f.session, RecordOf(f, state));
  SessionChange change;
  if (!f.session.Write(drafts.draft[0], &change).ok()) std::abort();
  if (!f.session.Write(drafts.draft[1], &change).ok()) std::abort();
  if (!undo && !f.session.Undo(&change).ok()) std::abort();
  for (auto _ : state) {
    if (!(undo ? f.session.Undo(&change) : f.session.Redo(&change)).ok()) std::abort();
    state.PauseTiming();
    if (!(undo ? f.session.Redo(&change) : f.session.Undo(&change)).ok()) std::abort();
    state.ResumeTiming();
  }
}

void BM_SessionUndo(benchmark::State& state) { StepAfterWrite(state, /*undo=*/true); }
BENCHMARK(BM_SessionUndo)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SessionRedo(benchmark::State& state) { StepAfterWrite(state, /*undo=*/false); }
BENCHMARK(BM_SessionRedo)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What "Сохранить" did before the session: the save, then the load and the
// links of the saved files.
void BM_CoreSaveAndReload(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<DataBase>(f.fs);
    if (LoadDataBase(*db, "")) std::abort();
    BuildTextLinks(*db);
    state.ResumeTiming();
    // The window loaded the saved files into the same data base, whose old
    // images went on the way, as the session's old data base goes.
    if (!SaveDataBase(*db, "").ok()) std::abort();
    if (LoadDataBase(*db, "")) std::abort();
    BuildTextLinks(*db);
    benchmark::DoNotOptimize(db->TextLink.data());
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CoreSaveAndReload)->Unit(benchmark::kMillisecond);

void BM_SessionSave(benchmark::State& state) {
  Fixture& f = TheFixture();
  SessionChange change;
  // The core's save above put new files in place behind the session's back.
  if (!f.session.Load(LoadMode::kEdit, &change).ok()) std::abort();
  const Drafts drafts = EditedDrafts(f.session, f.small);
  SaveOutcome outcome;
  for (auto _ : state) {
    state.PauseTiming();
    if (!f.session.Write(drafts.draft[0], &change).ok()) std::abort();
    state.ResumeTiming();
    if (!f.session.Save(std::nullopt, &outcome, &change).ok()) std::abort();
    if (outcome.ChangedOutside) std::abort();
  }
}
BENCHMARK(BM_SessionSave)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dbe::bench

BENCHMARK_MAIN();
