// The one path by which the data base in memory changes, whoever asks: the
// window, the table, dbtool's commands, bulk changes and patches. The session
// owns the data base, the undo history, the file stamps of the last load or
// save and the dirty state; views read the data base through it and refresh
// from what each operation says it changed.
//
// Every operation returns a Status (UTF-8 message; on an error nothing
// changed) and, through *change, which records changed. Views may rebuild
// Db().ViewIndex with the filters; nothing else of the data base is changed
// but through the session.
//
// Threads: the session belongs to one thread. Reading a folder (ReadFolder)
// touches no session and may run on a worker; Adopt swaps its result in on
// the session's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/edit_history.h"
#include "catalogue/line_values.h"
#include "catalogue/object_draft.h"
#include "catalogue/records_plan.h"
#include "db/database.h"
#include "platform/file_system.h"

namespace dbe {

// What one operation changed, so that every view refreshes only that.
struct SessionChange {
  // Objects and text records whose bytes changed (record numbers as they are
  // after the operation).
  std::vector<std::uint32_t> Objects;
  std::vector<std::uint32_t> Texts;
  // Index records were added, removed or renamed: record numbers may have
  // moved, so lists are made anew.
  bool Index = false;
  // A new data base replaced the old one (a load, the reload after a save or
  // a restore): every view starts over from the session.
  bool Reloaded = false;
  // The object the operation was about (the copy, the added or renamed
  // object; after an undo or redo, the object the step concerned), to be
  // selected and shown; kNoRecord when there is none or it no longer exists.
  std::uint32_t Focus = kNoRecord;
};

// How a load treats a save that another program left unfinished.
enum class LoadMode {
  kEdit,  // finishes it (or drops it when it never reached its journal), as a writer does
  kRead,  // a command that only reads: writes nothing, in any folder
};

// Whether a load links objects to their text records. A command that reads
// only the records may go without (the links take a tenth of a load); the
// session then links them before the first operation that needs them, and
// Show refuses until then.
enum class TextLinks { kBuild, kSkip };

// A data base read from a folder and not yet in use, with the stamps of
// the four files it was read from.
struct ReadDataBase {
  Status Result;
  std::unique_ptr<DataBase> Db;
  std::vector<FileStamp> Stamps;
};

// What a save found and did.
struct SaveOutcome {
  // Nothing was written: the files on disk are no longer those last loaded
  // or saved (Found holds their stamps, for a later overwrite).
  bool ChangedOutside = false;
  std::vector<FileStamp> Found;
  // What the user should know of a save that went ahead (one sentence
  // each): the files it could not give their old owner, and whose they are
  // now instead.
  std::vector<Message> Notes;
};

class EditingSession {
 public:
  explicit EditingSession(FileSystem& fs);
  ~EditingSession();
  EditingSession(const EditingSession&) = delete;
  EditingSession& operator=(const EditingSession&) = delete;

  FileSystem& Files() const { return *files_; }

  // --- Loading --------------------------------------------------------------
  // Reads the folder of fs into a new data base, with its text links unless
  // `links` says otherwise, under the folder's lock (exclusive for kEdit;
  // shared for kRead, which reads a save left unfinished as finished),
  // waiting for another program as writers do. Touches no session: may run
  // on any thread.
  static ReadDataBase ReadFolder(FileSystem& fs, LoadMode mode,
                                 TextLinks links = TextLinks::kBuild);
  // Makes a read data base the session's (on the session's thread): the
  // history is cleared and the data base is clean. A failed read leaves the
  // session without a data base and returns its Result.
  Status Adopt(ReadDataBase read, SessionChange* change);
  // Both in one call.
  Status Load(LoadMode mode, SessionChange* change, TextLinks links = TextLinks::kBuild);

  // --- State ----------------------------------------------------------------
  bool Loaded() const;
  // Written back in memory and not saved since: a step is there to undo
  // (undoing every step makes the data base clean again).
  bool Dirty() const;
  bool CanUndo() const;
  bool CanRedo() const;
  // The data base; only valid while Loaded().
  DataBase& Db();
  const DataBase& Db() const;
  // The stamps of the four files as last loaded or saved.
  const std::vector<FileStamp>& Stamps() const;

  // --- One object -----------------------------------------------------------
  // The object's display lines and game texts, as the window shows them.
  // Fails, naming the record, when it or its text record cannot be decoded
  // (such an object is never written back).
  Status Show(std::uint32_t record, ObjectDraft* draft) const;
  // Stores every line of the draft into its field by the window's rule,
  // stores its game texts, appends the object (and its text record) to the
  // images and points their index records at them: one undo step. A record
  // that comes out as the bytes it had keeps them where they are.
  Status Write(const ObjectDraft& draft, SessionChange* change);
  // Many drafts as one undo step (a bulk change, a paste, a patch): all are
  // checked before the first is stored, and all or none are written.
  Status WriteAll(const std::vector<ObjectDraft>& drafts, SessionChange* change);
  // The same, storing into the drafts' own records rather than copies of
  // them, for a caller that writes many and keeps none: whatever it returns,
  // each draft's Object and Text may hold what the write made of them. The
  // drafts may be shown into again (Show reuses their buffers).
  Status WriteAll(std::vector<ObjectDraft>* drafts, SessionChange* change);

  // --- A few lines of many objects (see line_values.h) ----------------------
  // The object's fields and its text record's, failing as Show fails.
  Status ViewObject(std::uint32_t record, ObjectView* view) const;
  // Writes each object as Write writes the draft that Show makes of it once
  // SetLineValue has given its lines their value texts and its game texts are
  // those given: every other line is stored again as it is shown. One undo
  // step; all or none are written.
  Status WriteLineValues(const std::vector<ObjectValues>& objects, SessionChange* change);

  // --- The index ------------------------------------------------------------
  // Names are Windows-1251. Each is one undo step; Focus is the object made
  // or renamed.
  Status Copy(std::uint32_t record, std::string_view name,
              const std::optional<std::string>& game_name, SessionChange* change);
  Status Add(std::uint32_t kind, std::string_view name, SessionChange* change);
  Status Rename(std::uint32_t record, std::string_view name, SessionChange* change);
  Status Delete(std::uint32_t record, SessionChange* change);

  // --- Many records at once -------------------------------------------------
  // Makes both index tables as the plan gives them, in one undo step: the
  // records with new bytes are appended to the images first, and when one
  // does not fit nothing changes. A plan that leaves the tables as they are
  // is no step at all. Every view starts over from the new index.
  Status ReplaceRecords(const RecordsPlan& plan, SessionChange* change);

  // --- Field lines ----------------------------------------------------------
  // Show, InsertFieldLine or RemoveFieldLine, and the object written back, in
  // one step. Only the field added or removed changes: the other fields keep
  // their bytes as they are (their lines are not stored again), and the text
  // record is not written, so that adding a line and removing it again gives
  // the object's bytes back exactly.
  Status AddFieldLine(std::uint32_t record, std::uint32_t field_id, std::string_view value,
                      std::size_t at, SessionChange* change);
  Status RemoveFieldLine(std::uint32_t record, std::size_t line, SessionChange* change);

  // --- History --------------------------------------------------------------
  Status Undo(SessionChange* change);
  Status Redo(SessionChange* change);

  // --- Saving ---------------------------------------------------------------
  // Under the folder's exclusive lock: unless `overwrite` gives the stamps
  // the caller agreed to overwrite, a save whose files are no longer those
  // last loaded or saved writes nothing and says so in *outcome (status ok).
  // Otherwise the data base is saved and read again, and the saved data base
  // replaces the one in use; the history is cleared.
  Status Save(const std::optional<std::vector<FileStamp>>& overwrite, SaveOutcome* outcome,
              SessionChange* change);
  // The same in two halves, for a worker thread: SaveFiles only reads the
  // session (it may run on a worker while the session's thread waits and
  // touches nothing), writes the files and reads them back into *saved;
  // FinishSave, on the session's thread, swaps the saved data base in. A
  // save whose files could not be read back leaves the session spent:
  // every operation but a load then fails with a Status that says so.
  Status SaveFiles(const std::optional<std::vector<FileStamp>>& overwrite, SaveOutcome* outcome,
                   ReadDataBase* saved) const;
  Status FinishSave(ReadDataBase saved, SessionChange* change);
  // Puts a data base built elsewhere (an import) over the folder's files,
  // whatever they hold now (under the exclusive lock, no stamps checked),
  // and makes it the session's, clean, as after a load: the history is
  // cleared. `built` must be of the session's file system. On an error
  // nothing was replaced and the session keeps what it had. `notes` (when
  // given) gets what SaveOutcome::Notes would.
  Status ReplaceAll(std::unique_ptr<DataBase> built, SessionChange* change,
                    std::vector<Message>* notes = nullptr);

 private:
  // Ok while a data base is loaded that may be used; else why not.
  Status Usable() const;
  // Usable, with the text links made when the load went without them.
  Status Linked();
  // Writes drafts as one undo step. by_lines: by the window's rule (every
  // line stored into its field, the game texts into the text record);
  // otherwise the drafts' fields as they are, and no text record. writable:
  // the drafts themselves (&(*writable)[i] is drafts[i]), stored into rather
  // than copied; nullptr to copy them.
  Status WriteDrafts(const std::vector<const ObjectDraft*>& drafts,
                     std::vector<ObjectDraft>* writable, bool by_lines, SessionChange* change);
  Status NoteIndexChange(IndexChange index, std::uint32_t focus, SessionChange* change);
  Status StepHistory(bool undo, SessionChange* change);

  FileSystem* files_;
  std::unique_ptr<DataBase> db_;
  EditHistory history_;
  std::vector<FileStamp> stamps_;
  bool spent_ = false;
};

}  // namespace dbe
