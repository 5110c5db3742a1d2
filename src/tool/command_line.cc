/*
 * Declares dbtool's commands and options to the CLI11 parser, parses the arguments, and runs the
 * one command that was given. The parser writes into option structures that live in RunDbTool
 * until the command returns, and the dispatch at the end tests which command was parsed. Commands
 * that change files run inside WithFolderHeld; reading commands and dry runs are called directly.
 * Parser errors and a bad folder are reported before a command starts.
 */
#include "tool/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <new>
#include <optional>
#include <sstream>

#include "platform/posix_file_system.h"
#include "platform/quoted_text.h"
#include "tool/apply_command.h"
#include "tool/check_command.h"
#include "tool/diff_command.h"
#include "tool/export_command.h"
#include "tool/field_line_commands.h"
#include "tool/import_command.h"
#include "tool/list_command.h"
#include "tool/object_commands.h"
#include "tool/rollback_command.h"
#include "tool/set_command.h"
#include "tool/show_command.h"
#include "tool/tool_context.h"

#ifndef DBE_VERSION
// Stands in when the build does not define DBE_VERSION; --version then prints "dbtool unknown".
#define DBE_VERSION "unknown"
#endif

namespace dbe {
namespace {

// The number of seconds is computed from kDefaultLockWait, so the help follows that constant when
// it changes.
const std::string kDescription =
    "Reads and edits the game's data base (db.dat, db.ind, quest.dat, quest.ind and the field "
    "dictionary) as the editor window does, without a display. Names and texts are shown in "
    "UTF-8. Exit status: 0 done, 1 findings (check), differences (diff) or no object "
    "matching (set --where), conflicts (apply), 2 an error; "
    "after an error nothing on disk has changed, unless its message says otherwise. Commands "
    "that change files (set, add-field, remove-field, copy, add, rename, delete, import, apply, "
    "rollback create and restore) have the folder to themselves while they work; when another program is changing it, they wait up to " +
    std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kDefaultLockWait).count()) +
    " seconds and then give up with status 2. Commands that only read (list, show, check, "
    "export, diff) wait as long, and write nothing: a save that was cut short is read as it "
    "will be once finished, and left for the window or a command that changes files to "
    "finish.";

// Shared by the commands that take a RECORD. Those that also take --where append their own remark
// to it, which is why it has no full stop.
constexpr const char* kRecordHelp = "a record number (from 0) or the exact name of an object";
constexpr const char* kWhereHelp =
    "only objects that meet the condition FIELD OP VALUE (repeatable: all must hold)";
constexpr const char* kConditionsFooter =
    "A condition is FIELD OP VALUE: FIELD a name of the field dictionary, OP one of = != < <= "
    "> >= ~. An object meets it when any of its fields of that name does. Integers compare as "
    "the unsigned numbers the window shows, floats as numbers, texts as the window shows "
    "them; texts take only =, != and ~ (contains, letter case ignored). Quote the condition "
    "for the shell: --where \"Урон > 1000\". --category, --search and every --where must "
    "all hold.";

// The first word that stands where the command should, when it is none of
// them (the parser would only say that a command is missing).
std::string UnknownCommand(const CLI::App& app, const std::vector<std::string>& args) {
  // Goes through the raw arguments, because after a failed parse the parser does not tell which
  // word was meant as the command. Words that begin with "-" are passed over as options.
  for (std::size_t i = 0; i < args.size(); ++i) {
    // -C as a word of its own is followed by its folder, which must not be taken for the command:
    // in "-C game frob" the word "game" is skipped and "frob" is returned.
    if (args[i] == "-C") {
      ++i;
    } else if (!args[i].starts_with("-")) {
      // The empty filter makes CLI11 list the declared subcommands; a call without an argument
      // would give those that were parsed.
      for (const CLI::App* command : app.get_subcommands({})) {
        // A known command ends the search, so what follows it is left to the parser's own message.
        // "rollback frob" therefore gives "" here.
        if (command->get_name() == args[i]) return "";
      }
      return args[i];
    }
  }
  return "";
}

}  // namespace

// Returns the exit status of the process. Normal output goes to `out` and errors to `err`, so a
// caller can capture both.
int RunDbTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app(kDescription, "dbtool");
  app.set_version_flag("--version", std::string("dbtool ") + DBE_VERSION);
  // Exactly one command must be given. The dispatch below relies on it, as it runs the first
  // command it finds parsed.
  app.require_subcommand(1);
  std::string folder;
  // Stays empty without -C, and the check of the folder's existence further down is then left out.
  app.add_option("-C", folder,
                 "work on the data base of FOLDER (default: the current folder); paths given to "
                 "the commands are relative to it")
      ->option_text("FOLDER");

  // add_option and add_flag keep references to the variables they are given, and parsing writes
  // through them. The option structures must therefore be declared in this function and not in a
  // narrower scope.
  ListOptions list_options;
  CLI::App* list = app.add_subcommand(
      "list",
      "The objects of the window's entry list: record number, category code and name, "
      "tab-separated, in index order.");
  list->add_option(
      "--category", list_options.Category,
      "only objects of this category: a code (9) or a caption of the window's category box "
      "(Оружие); 0 or Все lists all");
  list->add_option("--search", list_options.Search,
                   "only objects whose name contains TEXT (letter case counts)")
      ->option_text("TEXT");
  // CLI11 lets an option bound to a vector take several words in a row. With extra arguments off,
  // each --where takes one condition, and TakeAll keeps the conditions of repeated ones together:
  // --where A --where B gives two.
  list->add_option("--where", list_options.Where, kWhereHelp)
      ->option_text("COND")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  list->footer(kConditionsFooter);

  ShowOptions show_options;
  CLI::App* show = app.add_subcommand(
      "show",
      "An object's display lines as the window shows them, an empty line, then its game "
      "name and game description (or \"Нет игрового имени\" and \"Нет игрового описания\").");
  show->add_option("RECORD", show_options.Record, kRecordHelp)->required();
  show->add_flag("--numbered", show_options.Numbered,
                 "begin each display line with its number as #LINE takes it (#0 Название: ...); "
                 "the game texts follow unnumbered");

  SetOptions set_options;
  CLI::App* set = app.add_subcommand(
      "set",
      "Changes value texts of an object, writes it back as the window's \"Запись в БД\" "
      "does (every line stored again) and saves as \"Сохранить\" does.");
  // Not marked as required, since with --where there is no record to name. The parser fills
  // positionals in the order they are declared, so even then the first word lands in Record and
  // the others in Assignments.
  set->add_option("RECORD", set_options.Record,
                  std::string(kRecordHelp) +
                      " (not with --where: then every word is an "
                      "assignment)");
  set->add_option("ASSIGNMENT", set_options.Assignments,
                  "NAME=VALUE (by field name), NAME#K=VALUE (the K-th line of that name, from 1) "
                  "or #LINE=VALUE (by line number, from 0, as show --numbered gives it)");
  set->add_option("--game-name", set_options.GameName, "the new game name")->option_text("TEXT");
  set->add_option("--game-description", set_options.GameDescription, "the new game description")
      ->option_text("TEXT");
  // Extra arguments are off so that the words after a condition stay positionals: in set --where
  // "A > 1" B=2 the condition must not swallow B=2.
  set->add_option("--where", set_options.Where,
                  "change every object that meets the condition FIELD OP VALUE (repeatable: all "
                  "must hold), in one save, and print each change")
      ->option_text("COND")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  set->add_option("--category", set_options.Category,
                  "with --where: only objects of this category (a code or a caption)");
  set->add_flag("--every-line", set_options.EveryLine,
                "a NAME that is on several lines of an object sets every one of them");
  // The flag is read twice: by the command, and by the dispatch below, which does not take the
  // folder for a dry run.
  set->add_flag("--dry-run", set_options.DryRun,
                "print what would change (record, field, old value, new value) and write "
                "nothing");
  set->add_flag("--as-window", set_options.AsWindow,
                "store a number field's value as the window does even when it is not wholly a "
                "number (12x as 12, abc as 0)");
  set->footer(
      "Each value is stored as the window stores an edited line: a text as it is, an integer as "
      "its decimal or hexadecimal ($1F, 0x1F) number, a float as its number with \".\" as the "
      "decimal point. A value of an integer or float field must be wholly such a number, unless "
      "--as-window is given (the window reads the number up to its first other character, and "
      "takes a text without one as 0). A field shown as bytes cannot be set. Nothing is written "
      "when any assignment cannot be carried out. A NAME on several lines of an object is "
      "refused unless NAME#K or --every-line says which. With --where, an object without a line "
      "an assignment names (or without its K-th line) is skipped, and the skipped objects are "
      "told on standard error; when no object matches, or every one is skipped, nothing is "
      "written and the exit status is 1.");

  AddFieldOptions add_field_options;
  // Kept as text and optional, so that the dispatch can tell "not given" from a number and refuse
  // a bad one with a message of its own. add_field_options.At is set only from a checked value.
  std::optional<std::string> add_field_at;
  CLI::App* add_field = app.add_subcommand(
      "add-field",
      "Adds a line of a field (by its dictionary name) with a value to an object, at the end or "
      "before line LINE, writes it back and saves as set does; with --where, to every matching "
      "object that has no line of that name.");
  // Optional for the parser for the same reason as in set: with --where the single NAME=VALUE is
  // the first word and arrives in Record.
  add_field->add_option("RECORD", add_field_options.Record,
                        std::string(kRecordHelp) + " (not with --where)");
  add_field->add_option("FIELD", add_field_options.Assignment,
                        "NAME=VALUE: a field name of the dictionary and the new line's value");
  add_field
      ->add_option("--at", add_field_at,
                   "put the line before line LINE (from 0, as show --numbered gives it); "
                   "the end without it")
      ->option_text("LINE");
  // Takes one condition at a time, as in set, so that a NAME=VALUE written after it is still read
  // as a positional.
  add_field
      ->add_option("--where", add_field_options.Where,
                   "add the line to every object that meets the condition FIELD OP VALUE "
                   "(repeatable: all must hold) and has no line of NAME, in one save, and "
                   "print each line added")
      ->option_text("COND")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  add_field->add_option("--category", add_field_options.Category,
                        "with --where: only objects of this category (a code or a caption)");
  add_field->add_flag("--dry-run", add_field_options.DryRun,
                      "print the lines that would be added (record, line, field, value) and "
                      "write nothing");
  add_field->add_flag("--as-window", add_field_options.AsWindow,
                      "store a number field's value as the window does even when it is not "
                      "wholly a number");
  add_field->footer(
      "The value is taken as set takes it. An unknown name, a field without a value form, a "
      "value that is not of the field's type or a LINE past the end is refused with status 2 "
      "and nothing changes.");

  // Follows the layout of add-field: an optional RECORD, then the line, with --where in place of
  // the record.
  RemoveFieldOptions remove_field_options;
  CLI::App* remove_field = app.add_subcommand(
      "remove-field",
      "Removes a field line from an object, writes it back and saves as set does; with --where, "
      "from every matching object that has it.");
  remove_field->add_option("RECORD", remove_field_options.Record,
                           std::string(kRecordHelp) + " (not with --where)");
  // The forms NAME#K and #LINE contain "#", which many shells take as the start of a comment when
  // it begins a word, so #LINE needs quotes there.
  remove_field->add_option("LINE", remove_field_options.Target,
                           "NAME (a field name on one line), NAME#K (the K-th line of that name, "
                           "from 1) or #LINE (by line number, from 0)");
  remove_field->add_flag("--every-line", remove_field_options.EveryLine,
                         "a NAME on several lines removes every one of them");
  remove_field
      ->add_option("--where", remove_field_options.Where,
                   "remove the line from every object that meets the condition FIELD OP "
                   "VALUE (repeatable: all must hold), in one save, and print each line "
                   "removed")
      ->option_text("COND")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  remove_field->add_option("--category", remove_field_options.Category,
                           "with --where: only objects of this category (a code or a caption)");
  remove_field->add_flag("--dry-run", remove_field_options.DryRun,
                         "print the lines that would be removed (record, line, field, value) and "
                         "write nothing");
  remove_field->footer(
      "A missing line, or a NAME on several lines without #K or --every-line, is refused with "
      "status 2 and nothing changes. With --where, objects without the line are skipped and told "
      "on standard error; when no object matches, or every one is skipped, nothing is written "
      "and the exit status is 1.");

  CopyOptions copy_options;
  CLI::App* copy = app.add_subcommand(
      "copy",
      "A new object at the end of the index with RECORD's category and fields and the name "
      "NAME; its text record, when it has one, is copied under NAME too. Saves as "
      "\"Сохранить\" does.");
  // Both words are required, so the parser refuses an incomplete command before the folder is
  // opened.
  copy->add_option("RECORD", copy_options.Record, kRecordHelp)->required();
  copy->add_option("NAME", copy_options.Name, "the new object's name")->required();
  copy->add_option("--game-name", copy_options.GameName, "the copy's game name")
      ->option_text("TEXT");

  AddOptions add_options;
  CLI::App* add = app.add_subcommand(
      "add", "A new object of CATEGORY named NAME, with no fields, at the end of the index.");
  // Here the first word is a category and not a record, as there is no existing object to start
  // from.
  add->add_option("CATEGORY", add_options.Category, "a category code (9) or caption (Оружие)")
      ->required();
  add->add_option("NAME", add_options.Name, "the new object's name")->required();

  RenameOptions rename_options;
  CLI::App* rename = app.add_subcommand(
      "rename", "Renames an object and the text record it links to, so that the link holds.");
  rename->add_option("RECORD", rename_options.Record, kRecordHelp)->required();
  rename->add_option("NAME", rename_options.Name, "the new name")->required();

  // The handle is called delete_command because `delete` is a C++ keyword; export_command has its
  // name for the same reason.
  DeleteOptions delete_options;
  CLI::App* delete_command = app.add_subcommand(
      "delete",
      "Removes an object from the index (later record numbers move down by one), and its text "
      "record when no other object links to it.");
  delete_command->add_option("RECORD", delete_options.Record, kRecordHelp)->required();
  delete_command->add_flag("--dry-run", delete_options.DryRun,
                           "print what would be removed and change nothing");
  // These three commands give an object a new name, so they share the rule for names. delete takes
  // no new name and is left out.
  for (CLI::App* command : {copy, add, rename}) {
    command->footer(
        "A name is 1 to 32 bytes in Windows-1251 and must not be taken by an object or a text "
        "record.");
  }

  // Has no options to bind; the dispatch passes CheckCommand the context alone.
  CLI::App* check = app.add_subcommand(
      "check",
      "Checks the data base: the index against the record files, the records against "
      "the dictionary, field values against their types, and the text links. Prints "
      "each finding; exit status 0 only when there is none, 2 when the check cannot be made "
      "(the folder busy, a file missing or unreadable).");

  ExportOptions export_options;
  CLI::App* export_command = app.add_subcommand(
      "export",
      "Writes the whole data base as JSON, from which import gives the same files back "
      "byte for byte, or its objects as a CSV table (one row an object, one column a "
      "field name) for spreadsheets.");
  // IsMember makes the parser refuse other words, so ExportCommand gets "json", "csv" or the
  // default its options start with.
  export_command->add_option("--format", export_options.Format, "json (default) or csv")
      ->check(CLI::IsMember({"json", "csv"}));
  export_command
      ->add_option("--output", export_options.Output,
                   "the file to write (default: the standard output); it takes its name only "
                   "when it is complete")
      ->option_text("FILE");

  // Describes the layout for people who read or write the file by other means. The version number
  // stands here twice and again in the footer of import, so a change of the layout has to be
  // carried into these texts.
  export_command->footer(
      "JSON layout: version 2, JSON Lines, each line one JSON object: first the line "
      "{\"format\":\"dbeditor-database\",\"version\":2}; then a line {\"field\":ID,\"name\":NAME,"
      "\"type\":TYPE} for each entry of the dictionary; a line {\"object\":N,\"kind\":CODE,"
      "\"name\":TEXT,[\"name_bytes\":HEX,]\"fields\":[FIELD,...]} for each object and "
      "{\"text\":N,...} for each text record, in index order, N counting from 0, with "
      "\"bytes\":HEX in place of \"fields\" for a record that is not whole fields; last "
      "{\"end\":true,\"objects\":COUNT,\"texts\":COUNT}. An object's FIELD is [ID, VALUE] and "
      "a text record's [ID, TEXT], each followed by HEX (the bytes) when the value text does "
      "not give them back exactly.");

  // The same --format words as for export, so that a file is read back under the name it was
  // written with. Without the option the JSON reading applies, which replaces the whole data base.
  ImportOptions import_options;
  CLI::App* import = app.add_subcommand(
      "import",
      "Makes the JSON of export the folder's data base and saves it as \"Сохранить\" "
      "does, or with --format csv stores the edited cells of a CSV table of export into "
      "their objects. The folder's field dictionary gives the value types.");
  import->add_option("FILE", import_options.File, "a file written by export (--format json or csv)")
      ->required();
  import
      ->add_option("--format", import_options.Format,
                   "json (default): FILE becomes the whole data base; csv: the changed cells of "
                   "a table of export --format csv are stored into the objects of their rows")
      ->check(CLI::IsMember({"json", "csv"}));
  import->add_flag("--dry-run", import_options.DryRun,
                   "with --format csv: print what would change (record, column, old value, new "
                   "value) and write nothing");
  import->add_flag("--as-window", import_options.AsWindow,
                   "with --format csv: store a number cell as the window does even when it is "
                   "not wholly a number (12x as 12, abc as 0)");
  import->footer(
      "JSON: where a field has HEX, the bytes are taken from it and its value must be null or the "
      "text they show; otherwise the value is stored by the field's type in the dictionary "
      "(integers in decimal from 0 to 4294967295). Reads the JSON Lines of version 2, which "
      "export writes, and the one JSON document of version 1, in any layout of lines; the order "
      "of the records is the order in the file, and \"record\" is not read.\n"
      "CSV: UTF-8 with or without a byte-order mark, cells separated by commas or semicolons (as "
      "the head line has them), quoted cells may hold separators, quotes and line breaks. A row "
      "is the object that its record number and name (which must agree) give; columns may be "
      "left out or moved. A cell changes its line only where storing it would change the field's "
      "bytes, as set stores a value (a number must be wholly a number, unless --as-window): 1.5 "
      "for 1.50000000 changes nothing, and a table that changes nothing writes nothing. The other "
      "lines of an object keep their bytes. An unknown column, a row with more cells than the head "
      "line, a record whose name is not the row's, a changed category, or a value for a line the "
      "object does not have is an error naming the line and the column, and nothing is written.");

  DiffOptions diff_options;
  CLI::App* diff = app.add_subcommand(
      "diff",
      "Lists every difference from OTHER to this data base: objects and text records "
      "added, removed, changed, renamed and moved, with the field lines and game texts "
      "before and after. Exit status 1 when anything differs. With --patch, writes the "
      "changes as a patch file for apply instead (status 0 once it is written).");
  // The argument may be a folder or an archive. The parser does not look at which it is and hands
  // the text on to DiffCommand.
  diff->add_option("OTHER", diff_options.Other,
                   "another data-base folder, or a rollback archive (read with this folder's "
                   "dictionary)")
      ->required();
  diff->add_option("--patch", diff_options.Patch,
                   "the patch file to write (\"-\": the standard output); it takes its name "
                   "only when it is complete")
      ->option_text("FILE");

  ApplyOptions apply_options;
  CLI::App* apply = app.add_subcommand(
      "apply",
      "Applies patches written by diff --patch three-way, in one save: a change whose "
      "\"before\" this data base holds is made, one whose \"after\" it holds already counts as "
      "made, any other is a conflict. On a conflict nothing is written (status 1).");
  // The parser keeps the words in the order given, and ApplyCommand reads and plans the patches in
  // that order.
  apply->add_option("PATCH", apply_options.Patches, "patch files, applied in this order")
      ->required();
  apply->add_flag("--dry-run", apply_options.DryRun,
                  "print what would change and the conflicts, and write nothing");
  // The membership check matters here: ApplyCommand treats a word other than "patch" and "ours" as
  // no preference, so a misspelt one would otherwise pass without a message.
  apply
      ->add_option("--prefer", apply_options.Prefer,
                   "settle conflicts for the (later) patch's value, or keep this data base's")
      ->check(CLI::IsMember({"patch", "ours"}));
  apply->footer(
      "Values are stored as the window stores a line; a number field takes only a number.");

  // The one command with commands of its own. Since one of them is required, a bare "dbtool
  // rollback" is already an error of the parser.
  CLI::App* rollback = app.add_subcommand("rollback", "The window's rollback buttons.");
  rollback->require_subcommand(1);
  CLI::App* create = rollback->add_subcommand(
      "create",
      "\"Создать откат\": a new archive of the four data-base files in Backup, named in "
      "Backup.ini.");
  // Stays without a value when no ARCHIVE is given, which stands for the archive that Backup.ini
  // names.
  std::optional<std::string> archive;
  CLI::App* restore = rollback->add_subcommand(
      "restore",
      "\"Вернуть откат\": restores the archive Backup.ini names, or ARCHIVE "
      "(\"Вернуть ...\").");
  restore->add_option("ARCHIVE", archive,
                      "the archive to restore; a bare file name is looked for in Backup");
  // A separate command object from `list` above. "rollback list" marks this one as parsed and
  // leaves the other unmarked, so the early test of *list in the dispatch does not catch it.
  CLI::App* rollback_list = rollback->add_subcommand(
      "list", "Every archive with its size and time; * marks the one Backup.ini names.");

  // CLI11 takes a vector of arguments last word first, since it consumes them from the back. In
  // plain order, "show 5" would be read as "5 show".
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version as exceptions too, with exit code 0. The test of the code
    // lets them through to app.exit even when the line also holds an unknown word.
    const std::string unknown = UnknownCommand(app, args);
    if (e.get_exit_code() != 0 && !unknown.empty()) {
      err << "dbtool: unknown command " << Quoted(unknown) << "; see dbtool --help\n";
      return kExitError;
    }
    // The parser's own messages quote the arguments, which may be long.
    std::ostringstream parser_err;
    // exit writes the help and the version to `out` and error texts to parser_err, so the
    // shortening below touches only error texts and the help is printed in full.
    const int code = app.exit(e, out, parser_err);
    err << BoundedMessage(parser_err.str());
    // The parser has many error codes of its own; they are folded into the tool's single one,
    // because other values would break the statuses that the help promises.
    return code == 0 ? kExitOk : kExitError;
  }

  // File names given to the commands are resolved by this object, which is why paths are relative
  // to the -C folder.
  PosixFileSystem fs(folder);
  ToolContext ctx{fs, folder, out, err};
  // Checked before the dispatch so that a mistyped folder gets a plain message instead of an error
  // about a missing data-base file.
  if (!folder.empty() && !fs.FolderExists("")) {
    std::error_code error;
    // The overload with an error code does not throw. A path that cannot be looked at counts as
    // absent, while a regular file such as db.dat counts as existing and gives "is not a folder".
    const bool exists = std::filesystem::exists(std::filesystem::status(folder, error));
    return ReportError(ctx, exists ? folder + " is not a folder" : "there is no folder " + folder);
  }
  // The block covers the whole run of a command, so a bad_alloc from loading or planning ends in a
  // message and an exit status and not in a terminated process.
  try {
    // A command object converts to true when the parser met that command. The dereference is
    // needed: the bare pointer is not null for any of them and would be true each time.
    if (*list) return ListCommand(ctx, list_options);
    if (*show) return ShowCommand(ctx, show_options);
    if (*set) {
      // A dry run writes nothing, so it does not need the folder for itself and goes straight to
      // the command.
      if (set_options.DryRun) return SetCommand(ctx, set_options);
      // The whole command runs inside the hold, from loading to saving. If only the save were
      // covered, another program could change the files in between and its change would be
      // overwritten.
      return WithFolderHeld(ctx, [&] { return SetCommand(ctx, set_options); });
    }
    if (*add_field) {
      if (add_field_at) {
        const std::string& at = *add_field_at;
        // Nine digits give at most 999999999, which fits unsigned long, so stoul below cannot
        // throw out_of_range. The test for digits is needed because stoul accepts a sign, leading
        // spaces and trailing text: "-1" would wrap to a huge number and "5x" would pass as 5.
        if (at.empty() || at.size() > 9 ||
            at.find_first_not_of("0123456789") != std::string::npos) {
          return ReportError(ctx, "--at takes a line number, from 0: not " + Quoted(at));
        }
        // Set before the dry-run test, so that the preview and the real run put the line in the
        // same place.
        add_field_options.At = std::stoul(at);
      }
      if (add_field_options.DryRun) return AddFieldCommand(ctx, add_field_options);
      return WithFolderHeld(ctx, [&] { return AddFieldCommand(ctx, add_field_options); });
    }
    if (*remove_field) {
      if (remove_field_options.DryRun) return RemoveFieldCommand(ctx, remove_field_options);
      return WithFolderHeld(ctx, [&] { return RemoveFieldCommand(ctx, remove_field_options); });
    }
    // copy, add and rename have no dry run, so they take the folder in every case.
    if (*copy) return WithFolderHeld(ctx, [&] { return CopyCommand(ctx, copy_options); });
    if (*add) return WithFolderHeld(ctx, [&] { return AddCommand(ctx, add_options); });
    if (*rename) return WithFolderHeld(ctx, [&] { return RenameCommand(ctx, rename_options); });
    if (*delete_command) {
      // The preview and the deletion go through the same function; only the hold around it
      // differs.
      if (delete_options.DryRun) return DeleteCommand(ctx, delete_options);
      return WithFolderHeld(ctx, [&] { return DeleteCommand(ctx, delete_options); });
    }
    // check, export and diff are called without the hold, since they leave the data-base files as
    // they are.
    if (*check) return CheckCommand(ctx);
    if (*export_command) return ExportCommand(ctx, export_options);
    if (*import) {
      if (import_options.DryRun) return ImportCommand(ctx, import_options);
      return WithFolderHeld(ctx, [&] { return ImportCommand(ctx, import_options); });
    }
    if (*diff) return DiffCommand(ctx, diff_options);
    if (*apply) {
      // ApplyCommand counts on being called this way: its real run saves what it loaded without
      // reading the files again, which is sound only while the folder is held.
      if (apply_options.DryRun) return ApplyCommand(ctx, apply_options);
      return WithFolderHeld(ctx, [&] { return ApplyCommand(ctx, apply_options); });
    }
    if (*create) return WithFolderHeld(ctx, [&] { return RollbackCreateCommand(ctx); });
    if (*restore) {
      // The lambda captures by reference, which suits `archive` and the option structures because
      // it is run before this function returns.
      return WithFolderHeld(ctx, [&] { return RollbackRestoreCommand(ctx, archive); });
    }
    // Listing changes no files, so unlike create and restore it does not take the folder.
    if (*rollback_list) return RollbackListCommand(ctx);
  } catch (const std::bad_alloc&) {
    // What was being written is dropped as on any other error; the data
    // base on disk is untouched.
    return ReportError(ctx, "there is not enough memory for this command");
  }
  // Reached when none of the tests above matched, for example after a command was declared but not
  // added to the dispatch. It keeps such a case from ending without a status.
  return ReportError(ctx, "no command was given; see dbtool --help");
}

}  // namespace dbe
