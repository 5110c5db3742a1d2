/*
 * Opens the data base, reads the patch files against its field dictionary and plans them together
 * before changing anything. The plan's effects and conflicts are printed with a summary; the
 * session then takes the planned records and saves once, unless a conflict is unsettled, the run
 * is dry or nothing would change. An error in opening, reading or planning ends the command before
 * that report.
 */
#include "tool/apply_command.h"

#include <memory>

#include "catalogue/editing_session.h"
#include "catalogue/patch_apply.h"
#include "tool/database_access.h"
#include "tool/patch_file.h"

namespace dbe {

int ApplyCommand(ToolContext& ctx, const ApplyOptions& options) {
  EditingSession session(ctx.fs);
  Status status = OpenSession(session, options.DryRun ? LoadMode::kRead : LoadMode::kEdit);
  if (!status.ok()) return ReportError(ctx, status);

  std::vector<Patch> patches(options.Patches.size());
  // Slot k takes the patch of the k-th argument, so PlanPatches gets them in command-line order.
  // One unreadable file ends the command, even when the others read well.
  for (std::size_t k = 0; k < options.Patches.size(); ++k) {
    const std::string& name = options.Patches[k];
    std::unique_ptr<SequentialFile> file;
    status = ctx.fs.NewSequentialFile(name, &file);
    if (status.ok()) status = ReadPatch(*file, session.Db().FieldList, &patches[k]);
    if (!status.ok())
      return ReportError(ctx, status.Within(Message::Plain(name + " was not applied")));
  }

  // An empty or unlisted text means no preference, and then one conflict is enough to stop the
  // command.
  const PreferSide prefer = options.Prefer == "patch"  ? PreferSide::kPatch
                            : options.Prefer == "ours" ? PreferSide::kOurs
                                                       : PreferSide::kNone;
  PatchOutcome outcome;
  status = PlanPatches(session.Db(), patches, prefer, &outcome);
  if (!status.ok()) return ReportError(ctx, status.Within(Message::Plain("nothing was applied")));

  std::string text;
  for (const PatchEffect& effect : outcome.Effects) {
    text += effect.Record.English() + "\t" + effect.What.English() + "\n";
  }
  for (const PatchConflict& conflict : outcome.Conflicts) {
    text += "conflict\t" + conflict.Record.English() + "\t" + conflict.Field.English() +
            "\tpatch: " + conflict.PatchBefore.English() + " -> " + conflict.PatchAfter.English() +
            "\there: " + conflict.Ours.English();
    if (conflict.Settled) {
      text += prefer == PreferSide::kPatch ? "\t(settled: the patch's value)"
                                           : "\t(settled: this data base's value kept)";
    }
    text += "\n";
  }
  // With a preference given, conflicts are still listed and counted but do not stop the command.
  const bool stopped = prefer == PreferSide::kNone && !outcome.Conflicts.empty();
  text += std::to_string(outcome.Effects.size()) + " changes, " +
          std::to_string(outcome.AlreadyThere) + " already made, " +
          std::to_string(outcome.Conflicts.size()) + " conflicts";
  // The stop is tested first, so a dry run with open conflicts reports them and also exits with
  // kExitFindings.
  if (stopped) {
    text += ": nothing was written\n";
  } else if (options.DryRun) {
    text += " (a dry run: nothing was written)\n";
  } else if (!outcome.Changed) {
    text += ": the data base already is as the patches make it\n";
  } else {
    text += "\n";
  }
  ctx.out << text;
  if (stopped) return kExitFindings;
  if (options.DryRun || !outcome.Changed) return kExitOk;

  // The command holds the folder from the load on, so nothing else can
  // have changed the files since.
  SessionChange change;
  status = session.ReplaceRecords(outcome.Plan, &change);
  if (!status.ok()) return ReportError(ctx, status);
  return SaveAndReport(ctx, session);
}

}  // namespace dbe
