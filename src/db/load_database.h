// Reading the five data-base files into a DataBase: db.dat and quest.dat as
// whole images, db.ind and quest.ind as index tables, and the field
// dictionary that Options.ini chooses (db.tab by default).
//
// Every count and offset is checked against the file that has to back it; a
// file that fails a check fails the load with a sentence that names the file,
// the record and the problem. A failed step leaves what the steps before it
// did, exactly as a file that cannot be opened does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/database.h"
#include "platform/file_set_commit.h"

namespace dbe {

// What a load does with a save that was interrupted in its folder. A load
// that may be followed by a save finishes it (or throws away its unfinished
// new files), as the save itself would. A load for a command that only
// reads writes nothing: it reads the files as the finished save will leave
// them, each where it stands now.
enum class SaveRecovery { kFinish, kReadOnly };

// Returns true when the load failed (db.LoadError then says why), false when
// it worked. Before anything is read, an interrupted save is dealt with as
// `recovery` says. The load holds the folder's lock while it reads (shared,
// or exclusive while it finishes an interrupted save), so it never reads
// half of another program's save; the caller may hold the lock already. A
// folder that another program holds past the lock wait fails the load with
// kind kBusy; a load that only reads then does not claim that nothing was
// changed, since it would have changed nothing anyway. Index files and the
// dictionary are read only as far as their counts reach.
bool LoadDataBase(DataBase& db, const std::string& prefix,
                  SaveRecovery recovery = SaveRecovery::kFinish);

// The file whose first line may name another dictionary (it never takes the
// data-base prefix), and the dictionary otherwise (after the prefix).
inline constexpr char kOptionsFileName[] = "Options.ini";
inline constexpr char kDefaultDictionaryName[] = "db.tab";

// A file name (without its folder) that a game folder uses for its data
// base, in any letter case: the four files, their new copies and the journal
// of a save, db.tab and Options.ini. Such a file is never put in place of by
// anything but a save or a restore of its own folder.
bool IsDataBaseFileName(std::string_view base_name);

// The folder's lock for a command that only reads: shared, waiting for a
// writer as a writer would, and busy with a message that does not claim
// that nothing was changed.
Status LockForReading(FileSystem& fs, const FileSetPlan& plan, std::unique_ptr<FolderLock>* lock);

// The dictionary file that Options.ini chooses: its first line, unless that
// is empty or "default", in which case prefix + "db.tab". Only a missing
// Options.ini counts as empty; one that is there but cannot be read (a
// folder, no permission, an I/O error) is an error, and *dictionary is then
// left empty.
Status ChooseDictionaryFile(FileSystem& fs, const std::string& prefix, std::string* dictionary);

// Refuses a dictionary file that is one of the files a replacement of the
// data base under prefix writes (the four files, their new copies, the
// journal), under any spelling of its name: the editor never writes the
// dictionary, and a save or a restore would overwrite it.
Status CheckDictionaryIsNotReplaced(FileSystem& fs, const std::string& dictionary,
                                    const std::string& prefix);

// Reads the dictionary file that Options.ini chooses into `fields`. The
// editor never writes the dictionary, and every save and every restore
// replaces the four data-base files: a dictionary that is one of them (or
// their new copies, or the journal), under any spelling of its name, is
// refused, before the next save overwrites it and leaves a data base that
// no longer loads.
Status ReadDictionaryFile(FileSystem& fs, const std::string& prefix, TGXFieldList* fields);

// How the four data-base files under prefix are replaced together (by a save
// or by restoring a rollback), and how an interrupted replacement is found.
FileSetPlan DataBaseReplacementPlan(const std::string& prefix);

// Reads an index file of file_size bytes from its start and checks it as a
// load does: the count, that the file holds that many records, and that each
// record names bytes inside its record file of record_file_size bytes. Reads
// the count and the records it covers, nothing after them. With `recs`, the
// records are kept there. Messages name the files index_name and
// record_file_name.
Status CheckIndexFile(SequentialFile& file, std::uint64_t file_size, const std::string& index_name,
                      const std::string& record_file_name, std::uint64_t record_file_size,
                      TRecs* recs = nullptr);

}  // namespace dbe
