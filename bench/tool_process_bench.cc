// dbtool as users run it: one command a process, on a generated data base of
// 200,000 objects in a scratch folder, with every flush to disk included.
//
// Targets: export and import (of that export) each within 3 x a set of one
// field of one object; so is an import of the CSV table, as a spreadsheet
// gives it back with one field changed in 10,000 rows. set --where with
// --every-line, changing every line of Цена in every object that has one
// (most of them), within 2 x that set (Цена, so that the Урон values the
// other set --where looks for stay). Also shown: list --where against list,
// and set --where against the set of one object. The commands take turns in
// each round, so a change in the machine's load falls on all of them alike;
// the figures are medians over the rounds.
//
// Usage: tool_process_bench [DBTOOL] [ROUNDS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/load_database.h"
#include "db/object_record.h"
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
                   const std::vector<std::string>& args) {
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

  if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string line;
    for (const std::string& word : words) line += " " + word;
    std::fprintf(stderr, "failed:%s\n", line.c_str());
    std::exit(2);
  }
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> times) {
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

// A value of the integer field `name` that only objects holding that field
// once have, so that set --where "NAME = VALUE" NAME=VALUE can be carried out
// (a name on several lines must be named by line) and matches again in every
// round; the value that most objects share.
std::string ValueHeldOnce(const std::string& folder, std::string_view name) {
  PosixFileSystem fs(folder);
  DataBase db(fs);
  if (LoadDataBase(db, "")) {
    std::fprintf(stderr, "%s\n", db.LoadError.c_str());
    std::exit(2);
  }
  const std::string wanted = Utf8ToCp1251(name);
  std::uint32_t id = 0;
  while (id < db.FieldList.Items.size() && NameText(db.FieldList.Items[id].Name) != wanted) ++id;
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
  if (LoadDataBase(db, "")) {
    std::fprintf(stderr, "%s\n", db.LoadError.c_str());
    std::exit(2);
  }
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
         return std::vector<std::string>{"set", "--where", "Цена >= 0", "Цена=" + Value(r),
                                         "--every-line"};
       },
       {}},
  };
  const int count = static_cast<int>(std::size(commands));
  for (int round = 0; round < rounds; ++round) {
    // Each round starts with another command, so none always runs first.
    for (int i = 0; i < count; ++i) {
      Command& command = commands[(round + i) % count];
      command.times.push_back(TimeCommand(dbtool, folder, command.args(round)));
    }
  }

  const double set = Median(commands[0].times);
  std::printf("%-14s %10s %8s\n", "command", "median ms", "/ set");
  for (const Command& command : commands) {
    const double median = Median(command.times);
    std::printf("%-14s %10.1f %8.2f\n", command.label, median, median / set);
  }
  std::printf("list --where / list: %.2f\n", Median(commands[4].times) / Median(commands[3].times));
  std::printf("set every-line changes %u of the %u objects\n", ObjectsHolding(folder, "Цена"),
              kObjects);
  PrintLoad("after");
  return 0;
}
