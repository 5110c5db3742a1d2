// Writing the data base back: db.dat and quest.dat rebuilt from their images
// with every record in index order, back to back, and both index files
// rewritten with the new offsets. Old copies of rewritten records and bytes
// that no index record names are dropped.
//
// The four new files are written beside the old ones, flushed, and put in
// place together (see file_set_commit.h), so that a crash leaves all four old
// files or all four new ones. A save that fails leaves the data in memory
// exactly as it was, so the user can try again.
//
// The save holds the exclusive lock of the folder from start to end (the
// caller may hold it already, as a command that loads and saves under one
// lock does); another program's save meanwhile waits, then fails as busy
// having changed nothing. A data-base file that is a symbolic link is
// refused before anything is written. Each new file takes the permissions
// of the file it replaces; one whose owner this user may not give it is
// saved all the same, and `notes` (when given) gets a note for it saying
// whose it is now instead of whose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/database.h"

namespace dbe {

// Saves, then points every index record in memory at its place in the saved
// files, as the editor's save always has. The images keep their old layout,
// so the data base is then marked Spent until it is loaded again.
Status SaveDataBase(DataBase& db, const std::string& prefix, std::vector<Message>* notes = nullptr);

// Writes the four files exactly as SaveDataBase does, but leaves the data base
// in memory untouched, so that it stays usable (and may be read from another
// thread meanwhile). With the two vectors, they get each record's offset in
// the saved files.
Status WriteDataBaseFiles(const DataBase& db, const std::string& prefix,
                          std::vector<std::uint32_t>* dat_offsets = nullptr,
                          std::vector<std::uint32_t>* quest_offsets = nullptr,
                          std::vector<Message>* notes = nullptr);

}  // namespace dbe
