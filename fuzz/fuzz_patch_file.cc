// Patch files as anybody may hand them to apply: reading never crashes or
// reads outside the file, and a patch that reads and plans is applied in
// memory as one step that leaves every record inside its image and is
// undone to the data base as it was.
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/editing_session.h"
#include "catalogue/patch_apply.h"
#include "demo_database.h"
#include "support/fuzz_check.h"
#include "testing/memory_file_system.h"
#include "tool/patch_file.h"

namespace {

using namespace dbe;

void CheckRecords(const TRecs& recs, const MemoryImage& image) {
  for (const TRec& rec : recs) {
    FUZZ_CHECK(image.Contains(rec.Offset, rec.Size), "a record lies outside its image");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryFileSystem fs;
  // The demo the seeds were made from: make_demo_db FOLDER 30 3.
  DemoOptions demo;
  demo.objects = 30;
  demo.seed = 3;
  demo.odd_text_records = false;
  FUZZ_CHECK(WriteDemoDataBase(fs, demo).ok(), "no demo data base");
  fs.files()["mod.jsonl"] = std::vector<std::uint8_t>(data, data + size);

  EditingSession session(fs);
  SessionChange change;
  FUZZ_CHECK(session.Load(LoadMode::kEdit, &change).ok(), "the demo does not load");
  const TRecs objects = session.Db().Recs;
  const TRecs texts = session.Db().QuestRecs;

  std::unique_ptr<SequentialFile> file;
  FUZZ_CHECK(fs.NewSequentialFile("mod.jsonl", &file).ok(), "the patch cannot be opened");
  Patch patch;
  if (!ReadPatch(*file, session.Db().FieldList, &patch).ok()) return 0;
  for (const PreferSide prefer : {PreferSide::kNone, PreferSide::kPatch, PreferSide::kOurs}) {
    PatchOutcome outcome;
    if (!PlanPatches(session.Db(), {patch}, prefer, &outcome).ok()) continue;
    if (!outcome.Changed || (!outcome.Conflicts.empty() && prefer == PreferSide::kNone)) continue;
    if (!session.ReplaceRecords(outcome.Plan, &change).ok()) continue;
    CheckRecords(session.Db().Recs, *session.Db().DatImage);
    CheckRecords(session.Db().QuestRecs, *session.Db().QuestImage);
    FUZZ_CHECK(session.Undo(&change).ok(), "the patch cannot be undone");
    FUZZ_CHECK(
        session.Db().Recs.size() == objects.size() && session.Db().QuestRecs.size() == texts.size(),
        "the undo did not give the index back");
  }
  return 0;
}
