// dbtool as users run it: one command a process, on a generated data base of
// 200,000 objects in a scratch folder, with every flush to disk included.
//
// Targets: export and import (of that export) each within 3 x a set of one
// field of one object; so is an import of the CSV table, as a spreadsheet
// gives it back with one field changed in 10,000 rows; apply of a patch that
// changes one field of 10,000 objects within 1.5 x the set --where that makes
// the same change; diff of two such folders within 2 x loading both. set
// --where with --every-line, changing every line of Прочность in every object
// that has one (most of them), within 2 x that set (Прочность, so that the Урон
// values the other set --where looks for, and the Цена values that pick the
// patch's objects, stay). Also shown: list --where against
// list, and set --where against the set of one object. The commands take
// turns in each round, so a change in the machine's load falls on all of them
// alike; the figures are medians over the rounds.
//
// Usage: tool_process_bench [DBTOOL] [ROUNDS] [ONLY]
// ONLY, a comma-separated list of the labels of the table ("set every-line"),
// runs only those commands and "set", by which they are measured; the change
// of 10,000 objects runs only when it names "apply" or "diff".
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/load_database.h"
#include "db/object_record.h"
#include "db/save_database.h"
#include "platform/coding.h"
#include "support/bench_folder.h"
#include "tool/csv_reader.h"

extern char** environ;

#ifndef DBE_DBTOOL_PATH
#define DBE_DBTOOL_PATH "dbtool"
#endif

namespace dbe::bench {
namespace {

constexpr std::uint32_t kObjects = 200000;

// Runs dbtool with args in the data base folder, its standard output thrown
// away, and returns the wall time in milliseconds; ends the program when the
// command fails, since a failed command's time means nothing.
double TimeCommand(const std::string& dbtool, const std::string& folder,
                   const std::vector<std::string>& args, int expected_status = 0) {
  std::vector<std::string> words = {dbtool, "-C", folder};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, dbtool.c_str(), &actions, nullptr, argv.data(), environ);
  int status = 0;
  if (spawned == 0) ::waitpid(child, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);

  if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != expected_status) {
    std::string line;
    for (const std::string& word : words) line += " " + word;
    std::fprintf(stderr, "failed:%s\n", line.c_str());
    std::exit(2);
  }
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> times) {
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

struct Command {
  const char* label;
  // The arguments of round `round`, so that each set really changes a value.
  std::vector<std::string> (*args)(int round);
  std::vector<double> times;
};

std::string Value(int round) { return std::to_string(150 + round % 2); }

// Loads the folder's data base, or ends the benchmark saying why not.
void LoadOrExit(DataBase& db) {
  if (LoadDataBase(db, "")) {
    std::fprintf(stderr, "%s\n", db.LoadError.English().c_str());
    std::exit(2);
  }
}

// The dictionary's first entry named `cp1251`; the entry count when none is.
std::uint32_t FieldIdNamed(const DataBase& db, const std::string& cp1251) {
  std::uint32_t id = 0;
  while (id < db.FieldList.Items.size() && NameText(db.FieldList.Items[id].Name) != cp1251) ++id;
  return id;
}

// A value of the integer field `name` that only objects holding that field
// once have, so that set --where "NAME = VALUE" NAME=VALUE can be carried out
// (a name on several lines must be named by line) and matches again in every
// round; the value that most objects share.
std::string ValueHeldOnce(const std::string& folder, std::string_view name) {
  PosixFileSystem fs(folder);
  DataBase db(fs);
  LoadOrExit(db);
  const std::string wanted = Utf8ToCp1251(name);
  const std::uint32_t id = FieldIdNamed(db, wanted);
  std::map<std::uint32_t, int> objects;  // objects holding the value; -1 once one holds it twice
  for (const TRec& rec : db.Recs) {
    FieldWalk walk(*db.DatImage, rec.Offset, rec.Size);
    std::vector<std::uint32_t> values;
    for (FieldView field; walk.Next(&field);) {
      if (field.Id == id && field.Bytes.size() == 4)
        values.push_back(DecodeFixed32(field.Bytes.data()));
    }
    for (std::uint32_t value : values) {
      int& count = objects[value];
      if (values.size() > 1) {
        count = -1;
      } else if (count >= 0) {
        ++count;
      }
    }
  }
  std::uint32_t best = 0;
  int most = 0;
  for (const auto& [value, count] : objects) {
    if (count > most) {
      best = value;
      most = count;
    }
  }
  if (most == 0) {
    std::fprintf(stderr, "no object holds the field once\n");
    std::exit(2);
  }
  return std::to_string(best);
}

// The CSV export of the folder (export.csv) with the first "Цена" cell of
// 10,000 rows set to `value`, as a spreadsheet would save it after that
// edit: written to `name`.
constexpr int kCsvChangedRows = 10000;

void WriteEditedTable(const std::string& folder, const std::string& value,
                      const std::string& name) {
  std::ifstream in(folder + "/export.csv", std::ios::binary);
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string text = whole.str();
  CsvReader reader(text);
  std::vector<CsvCell> filled;
  std::vector<std::string_view> cells;
  std::string out;
  std::size_t column = 0;
  int changed = 0;
  for (bool got = true, head = true;; head = false) {
    std::size_t count = 0;
    if (!reader.Next(&filled, &count, &got).ok()) std::abort();
    if (!got) break;
    cells.assign(count, std::string_view());
    for (const CsvCell& cell : filled) cells[cell.column] = cell.text;
    if (head) column = std::find(cells.begin(), cells.end(), "Цена") - cells.begin();
    if (!head && column < cells.size() && !cells[column].empty() && changed < kCsvChangedRows) {
      cells[column] = value;
      ++changed;
    }
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) out += ',';
      if (cells[c].find_first_of(",\"\r\n") == std::string::npos) {
        out += cells[c];
        continue;
      }
      out += '"';
      for (const char ch : cells[c]) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
      out += '"';
    }
    out += '\n';
  }
  if (changed < kCsvChangedRows) {
    std::fprintf(stderr, "only %d rows hold Цена\n", changed);
    std::exit(2);
  }
  std::ofstream(folder + "/" + name, std::ios::binary) << out;
}

// How many objects hold the field `name` at least once.
std::uint32_t ObjectsHolding(const std::string& folder, std::string_view name) {
  PosixFileSystem fs(folder);
  DataBase db(fs);
  LoadOrExit(db);
  const std::string wanted = Utf8ToCp1251(name);
  std::uint32_t holding = 0;
  for (const TRec& rec : db.Recs) {
    FieldWalk walk(*db.DatImage, rec.Offset, rec.Size);
    bool holds = false;
    for (FieldView field; walk.Next(&field);) {
      const TFieldDesc* desc = FindFieldDesc(db.FieldList, field.Id);
      holds = holds || (desc != nullptr && NameText(desc->Name) == wanted);
    }
    holding += holds;
  }
  return holding;
}

// A copy of the folder in which no object holds the field `name` on more
// than one line, so that set --where can change it on every object its
// condition meets; and the value up to which `objects` of them hold it
// (from 1).
struct SingleFieldFolder {
  std::string path;
  std::uint32_t threshold = 0;
};

SingleFieldFolder SingleFieldCopy(const std::string& folder, std::string_view name,
                                  std::size_t objects) {
  SingleFieldFolder copy{folder + "-single", 0};
  std::filesystem::remove_all(copy.path);
  std::filesystem::copy(folder, copy.path, std::filesystem::copy_options::recursive);
  PosixFileSystem fs(copy.path);
  DataBase db(fs);
  LoadOrExit(db);
  const std::string wanted = Utf8ToCp1251(name);
  const std::uint32_t id = FieldIdNamed(db, wanted);
  std::vector<std::uint32_t> values;
  for (TRec& rec : db.Recs) {
    TGXObject object;
    if (!DecodeObject(object, *db.DatImage, rec.Offset, rec.Size).ok()) std::exit(2);
    bool seen = false;
    std::erase_if(object.Fields, [&](const TData& field) {
      if (field.Id != id) return false;
      if (!seen && field.Bytes.size() == 4) values.push_back(DecodeFixed32(field.Bytes.data()));
      const bool drop = seen;
      seen = true;
      return drop;
    });
    if (!EncodeObject(object, *db.DatImage, &rec.Offset, &rec.Size).ok()) std::exit(2);
  }
  // Past the values that mark "none" (0, all bits set), which many share.
  std::erase_if(values, [](std::uint32_t v) { return v == 0 || v == 0xFFFFFFFFu; });
  if (!SaveDataBase(db, "").ok() || values.size() < objects) std::exit(2);
  std::sort(values.begin(), values.end());
  copy.threshold = values[objects - 1];
  return copy;
}

std::string CopyOf(const std::string& folder, const std::string& suffix) {
  const std::string path = folder + suffix;
  std::filesystem::remove_all(path);
  std::filesystem::copy(folder, path, std::filesystem::copy_options::recursive);
  return path;
}

// The machine's load average, which the figures depend on.
void PrintLoad(const char* when) {
  double loads[3] = {-1, -1, -1};
  if (::getloadavg(loads, 3) < 0) loads[0] = loads[1] = loads[2] = -1;
  std::printf("load average %s: %.2f %.2f %.2f\n", when, loads[0], loads[1], loads[2]);
}

}  // namespace
}  // namespace dbe::bench

int main(int argc, char** argv) {
  using namespace dbe::bench;
  const std::string dbtool = argc > 1 ? argv[1] : DBE_DBTOOL_PATH;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const std::string only = argc > 3 ? "," + std::string(argv[3]) + "," : "";
  const auto wanted = [&](const std::string& label) {
    return only.empty() || label == "set" || only.find("," + label + ",") != std::string::npos;
  };
  if (::access(dbtool.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "no dbtool at %s (give its path as the first argument)\n", dbtool.c_str());
    return 2;
  }

  const std::string& folder = DemoFolder(kObjects);
  TimeCommand(dbtool, folder, {"export", "--output", "db.json"});
  std::printf("%u objects, db.json %.1f MiB, %d rounds\n", kObjects,
              static_cast<double>(FileSize(folder + "/db.json")) / (1 << 20), rounds);

  // Values that no generated object holds, so that every import changes
  // all 10,000 cells; rounds take the two tables in turn.
  TimeCommand(dbtool, folder, {"export", "--format", "csv", "--output", "export.csv"});
  WriteEditedTable(folder, "1000001", "table0.csv");
  WriteEditedTable(folder, "1000002", "table1.csv");
  std::printf("export.csv %.1f MiB\n",
              static_cast<double>(FileSize(folder + "/export.csv")) / (1 << 20));

  PrintLoad("before");
  static const std::string where_value = ValueHeldOnce(folder, "Урон");
  Command commands[] = {
      {"set",
       [](int r) {
         return std::vector<std::string>{"set", "0", "#0=" + Value(r)};
       },
       {}},
      {"export",
       [](int) {
         return std::vector<std::string>{"export", "--output", "out.json"};
       },
       {}},
      {"import",
       [](int) {
         return std::vector<std::string>{"import", "db.json"};
       },
       {}},
      {"list", [](int) { return std::vector<std::string>{"list"}; }, {}},
      {"list --where",
       [](int) {
         return std::vector<std::string>{"list", "--where", "Урон > 1000"};
       },
       {}},
      {"set --where",
       [](int) {
         return std::vector<std::string>{"set", "--where", "Урон = " + where_value,
                                         "Урон=" + where_value};
       },
       {}},
      {"import csv",
       [](int r) {
         return std::vector<std::string>{"import", "--format", "csv",
                                         r % 2 == 0 ? "table0.csv" : "table1.csv"};
       },
       {}},
      {"set every-line",
       [](int r) {
         return std::vector<std::string>{"set", "--where", "Прочность >= 0",
                                         "Прочность=" + Value(r), "--every-line"};
       },
       {}},
  };
  const int count = static_cast<int>(std::size(commands));
  for (int round = 0; round < rounds; ++round) {
    // Each round starts with another command, so none always runs first.
    for (int i = 0; i < count; ++i) {
      Command& command = commands[(round + i) % count];
      if (!wanted(command.label)) continue;
      command.times.push_back(TimeCommand(dbtool, folder, command.args(round)));
    }
  }

  PrintLoad("after");
  if (!wanted("apply") && !wanted("diff")) {
    const double set = Median(commands[0].times);
    std::printf("%-14s %10s %8s\n", "command", "median ms", "/ set");
    for (const Command& command : commands) {
      if (!wanted(command.label)) continue;
      const double median = Median(command.times);
      std::printf("%-14s %10.1f %8.2f\n", command.label, median, median / set);
    }
    if (wanted("set every-line")) {
      std::printf("set every-line changes %u of the %u objects\n",
                  ObjectsHolding(folder, "Прочность"), kObjects);
    }
    return 0;
  }

  // A change of one field on 10,000 objects, by set --where and by a patch.
  constexpr std::size_t kChanged = 10000;
  const SingleFieldFolder single = SingleFieldCopy(folder, "Цена", kChanged);
  const std::string condition = "Цена <= " + std::to_string(single.threshold);
  const auto set_to = [&](std::uint32_t value) {
    return std::vector<std::string>{"set",     "--where", "Цена >= 1",
                                    "--where", condition, "Цена=" + std::to_string(value)};
  };
  const std::uint32_t a = 1, b = 2;
  std::printf("set --where \"Цена >= 1\" --where \"%s\" Цена=%u (or %u)\n", condition.c_str(), a,
              b);
  TimeCommand(dbtool, single.path, set_to(a));
  const std::string state_a = CopyOf(single.path, "-a");
  const std::string state_b = CopyOf(single.path, "-b");
  TimeCommand(dbtool, state_b, set_to(b));
  TimeCommand(dbtool, state_b, {"diff", single.path, "--patch", single.path + "/to-b.jsonl"});
  TimeCommand(dbtool, single.path, {"diff", state_b, "--patch", single.path + "/to-a.jsonl"});
  const std::string set_folder = CopyOf(single.path, "-set");
  std::vector<double> set_where, apply, diff, load;
  for (int round = 0; round < rounds; ++round) {
    const bool to_b = round % 2 == 0;
    set_where.push_back(TimeCommand(dbtool, set_folder, set_to(to_b ? b : a)));
    apply.push_back(TimeCommand(dbtool, single.path,
                                {"apply", single.path + (to_b ? "/to-b.jsonl" : "/to-a.jsonl")}));
    // Two folders that differ in those 10,000 values; loading both is
    // loading each as the window does, text links and all, and showing one
    // object (list does not link the texts).
    diff.push_back(TimeCommand(dbtool, state_a, {"diff", state_b}, 1));
    load.push_back(TimeCommand(dbtool, state_a, {"show", "0"}) +
                   TimeCommand(dbtool, state_b, {"show", "0"}));
  }

  const double set = Median(commands[0].times);
  std::printf("%-14s %10s %8s\n", "command", "median ms", "/ set");
  for (const Command& command : commands) {
    if (command.times.empty()) continue;
    const double median = Median(command.times);
    std::printf("%-14s %10.1f %8.2f\n", command.label, median, median / set);
  }
  if (!only.empty()) {
    // Commands named: their figures alone.
  } else {
    std::printf("list --where / list: %.2f\n",
                Median(commands[4].times) / Median(commands[3].times));
    std::printf("set every-line changes %u of the %u objects\n",
                ObjectsHolding(folder, "Прочность"), kObjects);
  }
  std::printf(
      "set --where of %zu objects %.1f ms; apply of the patch %.1f ms: %.2f x (target 1.5)\n",
      kChanged, Median(set_where), Median(apply), Median(apply) / Median(set_where));
  std::printf("diff of the two folders %.1f ms; loading both %.1f ms: %.2f x (target 2)\n",
              Median(diff), Median(load), Median(diff) / Median(load));
  PrintLoad("end");
  for (const std::string& made : {single.path, state_a, state_b, set_folder}) {
    std::filesystem::remove_all(made);
  }
  return 0;
}
