// make_fuzz_seeds CORPUS_FOLDER: writes the seed inputs of every fuzz target
// from generated data bases, one folder per target.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "db/load_database.h"
#include "demo_database.h"
#include "rollback/rollback_archive.h"
#include "support/fuzz_input.h"
#include "testing/fault_injecting_file_system.h"
#include "testing/memory_file_system.h"

namespace {

using Parts = std::vector<std::optional<std::vector<std::uint8_t>>>;

// Binary mode keeps the bytes exactly as given, and truncation lets a second run replace a seed of
// the same name instead of appending to it.
void WriteSeed(const std::filesystem::path& folder, const std::string& name,
               const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Returns an optional so that the result can stand opposite std::nullopt in a conditional
// expression.
std::optional<std::vector<std::uint8_t>> Text(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path corpus(argv[1]);
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    dbe::MemoryFileSystem fs;
    if (!dbe::WriteDemoDataBase(fs, {.objects = 12 * seed, .seed = seed}).ok()) return 1;
    auto file = [&](const char* name) { return std::optional(fs.files()[name]); };
    const std::string options = seed == 1 ? "<none>" : seed == 2 ? "default\r\n" : "db.tab";
    // JoinInput stores lengths and bytes but no names, so a part is known only by its position in
    // this list.
    Parts folder = {file("db.dat"), file("db.ind"), file("db.tab"),
                    file("quest.dat"), file("quest.ind"),
                    options == "<none>" ? std::nullopt : Text(options)};
    WriteSeed(corpus / "fuzz_database_folder", "seed-" + std::to_string(seed),
              dbe::fuzz::JoinInput(folder));

    // An interrupted save: the old files, the new ones and a journal, as a
    // save stopped right after its commit point leaves them.
    const dbe::FileSetPlan plan = dbe::DataBaseReplacementPlan("");
    dbe::MemoryFileSystem saved = fs;
    // Each new file is the old one plus one byte holding the seed number, so the two always
    // differ, in length too.
    for (const dbe::FileSetEntry& entry : plan.files) {
      saved.files()[entry.temp] = saved.files()[entry.target];
      saved.files()[entry.temp].push_back(static_cast<std::uint8_t>(seed));
    }
    // Stop the commit right after its journal is in place.
    dbe::FaultInjectingFileSystem faulty(saved);
    // Each try moves the fault one step later, from n = 1, until a commit leaves the journal
    // behind; after 100 tries without one the program gives up.
    for (int n = 1; !saved.FileExists(plan.journal); ++n) {
      if (n > 100) return 1;
      faulty.Reset();
      faulty.FailAt(n, dbe::FaultInjectingFileSystem::Fault::kCrash, true);
      (void)dbe::CommitFileSet(faulty, plan);
      // The stopped commit may have changed the new files, so they are built again before the next
      // try.
      if (!saved.FileExists(plan.journal)) {
        for (const dbe::FileSetEntry& entry : plan.files) {
          saved.files()[entry.temp] = saved.files()[entry.target];
          saved.files()[entry.temp].push_back(static_cast<std::uint8_t>(seed));
        }
      }
    }
    // Part 0 is the journal and part 1 is absent; the planned file k, counted from 0, then takes
    // part 2 + 2k for its old bytes and 3 + 2k for its new ones.
    Parts journal_parts = {std::optional(saved.files()[plan.journal]), std::nullopt};
    for (const dbe::FileSetEntry& entry : plan.files) {
      journal_parts.push_back(std::optional(saved.files()[entry.target]));
      // In the third seed this new file is absent, which JoinInput records as kAbsent, unlike an
      // empty file of length 0.
      journal_parts.push_back(seed == 3 && entry.temp == "db.ind.new"
                                  ? std::nullopt
                                  : std::optional(saved.files()[entry.temp]));
    }
    WriteSeed(corpus / "fuzz_save_journal", "seed-" + std::to_string(seed),
              dbe::fuzz::JoinInput(journal_parts));

    // A rollback of the generated data base (the second seed: of no files).
    dbe::MemoryFileSystem archived = seed == 2 ? dbe::MemoryFileSystem() : fs;
    std::string archive_name;
    if (!dbe::CreateRollback(archived, "", &archive_name).ok()) return 1;
    // CreateRollback hands back the archive's name, which is normalized here to look it up among
    // the files in memory.
    WriteSeed(corpus / "fuzz_rollback_archive", "seed-" + std::to_string(seed),
              archived.files()[dbe::MemoryFileSystem::Normalize(archive_name)]);
  }
  std::printf("seeds written to %s\n", argv[1]);
  return 0;
}
