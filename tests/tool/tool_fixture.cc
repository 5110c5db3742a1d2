/*
 * Runs the command-line tool inside the test process and prepares the folders it works on, either
 * generated from a seed or packed from records a test spells out. DemoFolder writes its data base
 * in the constructor, so later tool runs and Load see the same files. A failed write or load is
 * reported by a gtest expectation, which fails the test but lets it go on.
 */
#include "tool_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "catalogue/text_links.h"
#include "db/load_database.h"
#include "demo_database.h"
#include "platform/cp1251.h"
#include "tool/command_line.h"

namespace dbe::testing {

ToolRun RunTool(const std::string& folder, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-C", folder};
  all.insert(all.end(), args.begin(), args.end());
  std::ostringstream out, err;
  ToolRun run;
  run.status = RunDbTool(all, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// fs_ is made from folder_.path(), so folder_ has to stay declared before fs_ in the class.
DemoFolder::DemoFolder(std::uint32_t objects, std::uint32_t seed) : fs_(folder_.path()) {
  const Status written = WriteDemoDataBase(fs_, {.objects = objects, .seed = seed});
  EXPECT_TRUE(written.ok()) << written.message();
}

std::unique_ptr<DataBase> DemoFolder::Load() {
  auto db = std::make_unique<DataBase>(fs_);
  // LoadDataBase returns true on failure and leaves the reason in LoadError, hence EXPECT_FALSE.
  EXPECT_FALSE(LoadDataBase(*db, "")) << db->LoadError.English();
  BuildTextLinks(*db);
  return db;
}

std::map<std::string, Bytes> DemoFolder::DataBaseFiles() const {
  std::map<std::string, Bytes> files;
  for (const std::string& name : DataBaseFileNames()) files[name] = folder_.Read(name);
  return files;
}

void WriteSmallDataBase(const TempFolder& folder, const std::vector<FieldDescSpec>& dictionary,
                        const std::vector<SmallRecord>& objects,
                        const std::vector<SmallRecord>& texts) {
  const auto write = [&](const std::vector<SmallRecord>& records, const char* dat,
                         const char* ind) {
    Bytes bytes;
    std::vector<TRec> recs;
    for (const SmallRecord& record : records) {
      const Bytes fields = RecordBytes(record.fields);
      // The offset is the size before this record's bytes are appended: records of 10 and 6 bytes
      // get offsets 0 and 10.
      recs.push_back(MakeRec(record.kind, record.name, static_cast<std::uint32_t>(bytes.size()),
                             static_cast<std::uint32_t>(fields.size())));
      bytes.insert(bytes.end(), fields.begin(), fields.end());
    }
    folder.Write(dat, bytes);
    folder.Write(ind, IndexBytes(recs));
  };
  folder.Write("db.tab", DictionaryBytes(0, dictionary));
  write(objects, "db.dat", "db.ind");
  write(texts, "quest.dat", "quest.ind");
}

std::string Utf8(std::string_view cp1251) { return Cp1251ToUtf8(cp1251); }

std::string Cp1251(std::string_view utf8) {
  std::string bytes;
  const Status status = Utf8ToCp1251(utf8, &bytes);
  EXPECT_TRUE(status.ok()) << status.message();
  return bytes;
}

// A newline at the end adds no empty line: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace dbe::testing
