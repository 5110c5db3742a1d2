// make_demo_db FOLDER [OBJECTS] [SEED]: writes a generated data base, one
// that passes dbtool check, for people to try the editor on.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "demo_database.h"
#include "platform/posix_file_system.h"

#ifndef DBE_VERSION
#define DBE_VERSION "unknown"
#endif

// Exit codes: 0 for success, 1 when the folder or a file can't be written, 2 for a bad command
// line.
int main(int argc, char** argv) {
  CLI::App app(
      "Writes a demo data base (db.dat, db.ind, quest.dat, quest.ind, db.tab) into FOLDER,\n"
      "creating the folder when it is not there and replacing files of those names.\n"
      "The same OBJECTS and SEED always give the same bytes.",
      "make_demo_db");
  app.set_version_flag("--version", std::string("make_demo_db ") + DBE_VERSION);
  std::string folder;
  dbe::DemoOptions options;
  // Overrides the default of true, so each object of a linked kind gets exactly one text record.
  options.odd_text_records = false;
  app.add_option("FOLDER", folder, "the folder to write into")->required();
  // Zero is accepted and gives index files that hold just a count of 0.
  app.add_option("OBJECTS", options.objects, "how many objects (default 3000)")
      ->check(CLI::Range(0u, 50000000u));
  app.add_option("SEED", options.seed, "the seed of the generator (default 1)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports help and version requests as parse errors too, but exit returns 0 for them.
    return app.exit(e) == 0 ? 0 : 2;
  }

  dbe::PosixFileSystem fs(folder);
  // The empty name stands for the folder that fs was constructed with.
  if (!fs.FolderExists("")) {
    if (dbe::Status made = fs.CreateFolder(""); !made.ok()) {
      std::fprintf(stderr, "make_demo_db: %s\n", made.message().c_str());
      return 1;
    }
  }
  dbe::Status status = dbe::WriteDemoDataBase(fs, options);
  if (!status.ok()) {
    std::fprintf(stderr, "make_demo_db: %s\n", status.message().c_str());
    return 1;
  }
  std::printf("wrote a data base of %u objects into %s\n", options.objects, folder.c_str());
  return 0;
}
