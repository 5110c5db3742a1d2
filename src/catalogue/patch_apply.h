// Applying patches three-way: each change is checked against the data base as
// it stands. A change whose "before" is what the data base holds is made; one
// whose "after" is already there counts as made; any other is a conflict, and
// so is an added record whose name and place are taken by a different record.
// Patches apply one after the other, so that two patches that change one thing
// differently conflict too. Values are stored as the window stores a line
// (a number field takes only a number); a value the window cannot store is
// given by its bytes.
//
// Planning changes nothing: it gives the records of both index tables as the
// patches leave them, for the editing session to make in one step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/patch.h"
#include "catalogue/records_plan.h"
#include "db/database.h"
#include "platform/message.h"

namespace dbe {

enum class PreferSide {
  kNone,   // a conflict stops the patches
  kPatch,  // a conflict takes the (later) patch's value
  kOurs,   // a conflict keeps the data base's value; the rest applies
};

// Messages of the core's catalogue: dbtool prints their English, the window
// its language's. Names and values in them are UTF-8 with their control
// bytes escaped (printable_text.h), so that each report is one line.
struct PatchEffect {
  Message Record;  // object "Лазер", text "Лазер" (", place 2" for a repeated name)
  Message What;    // added, removed, renamed to "X", Урон: 10 -> 12, ...
};

struct PatchConflict {
  Message Record;
  Message Field;  // the field line, or what of the record ("the record", "its name")
  Message PatchBefore;
  Message PatchAfter;
  Message Ours;
  bool Settled = false;  // a --prefer side settled it
};

struct PatchOutcome {
  std::vector<PatchEffect> Effects;
  std::vector<PatchConflict> Conflicts;
  std::size_t AlreadyThere = 0;  // changes whose "after" was there
  bool Changed = false;          // the plan differs from the data base
  RecordsPlan Plan;
};

// The data base must be loaded. Fails (nothing planned) on a value that the
// window would not store: text for a number field, a value of a field shown
// as bytes without its bytes.
Status PlanPatches(const DataBase& db, const std::vector<Patch>& patches, PreferSide prefer,
                   PatchOutcome* outcome);

}  // namespace dbe
