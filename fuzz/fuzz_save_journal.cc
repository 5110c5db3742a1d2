// An interrupted save's leftovers, as a hostile folder may hold them: a
// journal, any of the four new files, and the four data-base files.
// Recovery either refuses and changes nothing, or leaves every data-base file
// either as it was or as the new file beside it, and nothing else behind.
#include <cstdint>

#include "db/load_database.h"
#include "support/fuzz_check.h"
#include "support/fuzz_input.h"
#include "testing/memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dbe;
  const FileSetPlan plan = DataBaseReplacementPlan("");
  std::vector<std::string> names = {plan.journal, plan.journal + ".tmp"};
  for (const FileSetEntry& entry : plan.files) {
    names.push_back(entry.target);
    names.push_back(entry.temp);
  }
  auto parts = fuzz::SplitInput(data, size, names.size());
  MemoryFileSystem fs;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (parts[i]) fs.files()[names[i]] = *parts[i];
  }
  const MemoryFileSystem::Files before = fs.files();
  Status status = RecoverFileSet(fs, plan);
  if (!status.ok()) {
    FUZZ_CHECK(fs.files() == before, "a refused recovery changed files");
    return 0;
  }
  FUZZ_CHECK(!fs.FileExists(plan.journal), "the journal stayed");
  FUZZ_CHECK(!fs.FileExists(plan.journal + ".tmp"), "the journal's temporary file stayed");
  for (const FileSetEntry& entry : plan.files) {
    FUZZ_CHECK(!fs.FileExists(entry.temp), "a temporary file stayed");
    const auto now = fs.files().find(entry.target);
    const auto old = before.find(entry.target);
    const auto fresh = before.find(entry.temp);
    const bool as_before = (now == fs.files().end()) == (old == before.end()) &&
                           (now == fs.files().end() || now->second == old->second);
    const bool as_new = fresh != before.end() && now != fs.files().end() &&
                        now->second == fresh->second;
    FUZZ_CHECK(as_before || as_new, "a data-base file is neither old nor new");
  }
  return 0;
}
