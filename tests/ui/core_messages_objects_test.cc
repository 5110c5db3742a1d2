// Failures of objects, values, conditions, names and the editing session as
// the window shows them: each made by really running the session on a small
// data base, each a sentence of the catalogue that reads in Russian whole,
// with the names as the data base has them.
#include <QTest>
#include <functional>
#include <optional>
#include <string>

#include "catalogue/editing_session.h"
#include "catalogue/field_conditions.h"
#include "catalogue/object_draft.h"
#include "core_message_checks.h"
#include "platform/cp1251.h"
#include "testing/db_bytes.h"
#include "testing/memory_file_system.h"
#include "ui/language.h"

namespace dbe::testing {
namespace {

constexpr std::uint32_t kLinked = 9;  // a kind whose objects have text records

// The source text is UTF-8 while the session takes and stores Windows-1251, so Cyrillic input for
// the core goes through here. The expected messages stay in UTF-8, as Status gives them.
std::string W(const char* utf8) { return Utf8ToCp1251(std::string_view(utf8)); }

// Objects 0 Лазер (with its text record), 1 Пушка (of a linked kind, without
// one), 2 and 3 Близнец (sharing one text record); the text record Сирота
// that no object names. The dictionary has a field of each value type, one
// of a type without a form, and two fields of one name and different types.
void WriteObjectsFolder(MemoryFileSystem& fs) {
  // Writes one pair of data and index files, all of its records of the same kind. A record's place
  // in the list is the number the cases use for it: in the first list Лазер is record 0 and the
  // two Близнец are 2 and 3.
  const auto write = [&](const std::vector<std::pair<std::string, Bytes>>& records,
                         std::uint32_t kind, const char* dat, const char* ind) {
    Bytes bytes;
    std::vector<TRec> recs;
    for (const auto& [name, record] : records) {
      // The offset is the size of the data so far, taken before this record's bytes are added, so
      // records lie end to end in index order.
      recs.push_back(MakeRec(kind, name, static_cast<std::uint32_t>(bytes.size()),
                             static_cast<std::uint32_t>(record.size())));
      bytes.insert(bytes.end(), record.begin(), record.end());
    }
    fs.files()[dat] = bytes;
    fs.files()[ind] = IndexBytes(recs);
  };
  // Each object has a single field and so shows a single line, which is where the "1 lines" in the
  // expected messages comes from.
  write({{W("Лазер"), RecordBytes({{2, U32(150)}})},
         {W("Пушка"), RecordBytes({{2, U32(7)}})},
         {W("Близнец"), RecordBytes({{2, U32(1)}})},
         {W("Близнец"), RecordBytes({{2, U32(2)}})}},
        kLinked, "db.dat", "db.ind");
  // Objects find their text record by name: Лазер has number 0, both Близнец share number 1, and
  // Сирота is number 2. There is none named Пушка.
  write({{W("Лазер"), RecordBytes({{2, Text(W("Лазер игровой"))}, {3, Text(W("Описание"))}})},
         {W("Близнец"), RecordBytes({{2, Text(W("Б"))}, {3, Text(W("Д"))}})},
         {W("Сирота"), RecordBytes({{2, Text("x")}})}},
        0, "quest.dat", "quest.ind");
  // Fields are counted from 0, so Иное, of value type 7, is field 3 and there are six in all.
  // Types 0, 1 and 2 hold texts, integers and floats. The two Двойник differ in type, which makes
  // a condition on that name ambiguous.
  fs.files()["db.tab"] = DictionaryBytes(0, {{W("Название"), 0},
                                             {W("Урон"), 1},
                                             {W("Вес"), 2},
                                             {W("Иное"), 7},
                                             {W("Двойник"), 1},
                                             {W("Двойник"), 0}});
}

// A session on the folder, loaded for editing.
struct LoadedSession {
  LoadedSession() {
    WriteObjectsFolder(files);
    SessionChange change;
    // The cases rename, add and delete, so the session is loaded with kEdit. A constructor cannot
    // return the result, so it is kept in loaded, and a test has to check it before using the
    // session.
    loaded = session.Load(LoadMode::kEdit, &change);
  }
  // session is initialised with files, so files must stay declared before it.
  MemoryFileSystem files;
  EditingSession session{files};
  Status loaded;
};

// Repeats a whole string and not a char, because a Cyrillic letter takes two bytes in UTF-8; the
// same helper serves the Windows-1251 input and the UTF-8 expectation.
std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// Looks the field up in the loaded dictionary, so the session must hold a data base. Only the
// status matters; the parsed condition is dropped. As an example, "Урон >= -1" is refused because
// integers are compared unsigned, where -1 would be 2^32 - 1 = 4294967295.
Status Parsed(EditingSession& session, const char* condition) {
  FieldCondition parsed;
  return ParseFieldCondition(W(condition), session.Db().FieldList, &parsed);
}

// run gets a freshly loaded session and returns the status of the step that is to fail. An earlier
// step that goes wrong returns its own status, whose text then differs from english.
struct Failure {
  const char* label;
  std::function<Status(EditingSession&)> run;
  // The message dbtool prints: the catalogue's English with every part
  // filled in.
  std::string english;
};

}  // namespace

class CoreMessagesObjectsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this first; CoreText in the checks needs the Russian language loaded.
  void initTestCase() { QVERIFY(LoadWindowLanguage(QStringLiteral("ru"))); }

  void failures_read_in_russian() {
    // The calls need somewhere to put their change, so the cases share this one; its content is
    // not looked at.
    SessionChange change;
    // Each case sits at or past a limit of the small data base. Forty letters Ж are 40 bytes in
    // Windows-1251, over the 32 allowed; in UTF-8 they would be 80, so the message shows which
    // bytes are counted. Objects run from 0 to 3, which makes 4 the first missing record. Of the
    // two objects named Близнец, the message names the lower, record 2.
    const Failure kFailures[] = {
        // Names.
        {"a name too long",
         [&](EditingSession& s) { return s.Rename(0, Repeated(W("Ж"), 40), &change); },
         "\"" + Repeated("Ж", 40) + "\" is 40 bytes long in Windows-1251; a name holds at most 32"},
        {"a name with a control byte",
         [&](EditingSession& s) { return s.Add(kLinked, W("Лазер\x1F"), &change); },
         "a name cannot hold the control character U+001F (no byte from 00 to 1F, nor 7F)"},
        {"an empty name", [&](EditingSession& s) { return s.Copy(0, "", std::nullopt, &change); },
         "a name cannot be empty"},
        {"a name an object has",
         [&](EditingSession& s) { return s.Rename(1, W("Близнец"), &change); },
         "the name \"Близнец\" is taken by record 2"},
        {"a name a text record has",
         [&](EditingSession& s) { return s.Add(kLinked, W("Сирота"), &change); },
         "the name \"Сирота\" is taken by text record 2"},
        {"a game name for an object without a text record",
         [&](EditingSession& s) {
           // Пушка is of the linked kind but has no text record, where a game name would be kept,
           // so giving one is an error. A copy that sets no game name passes std::nullopt instead.
           return s.Copy(1, W("Пушка 2"), std::optional<std::string>(W("Пушка")), &change);
         },
         "record 1 \"Пушка\" has no text record, so it has no game name"},
        {"a game name with a NUL",
         [&](EditingSession& s) {
           // The length 3 is given because a string made from the bare literal would end at the
           // NUL and hold only "a".
           return s.Copy(0, W("Лазер 2"), std::optional<std::string>(std::string("a\0b", 3)),
                         &change);
         },
         "a game name cannot hold the character U+0000"},
        {"a record that is not there", [&](EditingSession& s) { return s.Delete(4, &change); },
         "there is no record 4: the data base has 4 objects"},
        // Field lines.
        {"a field the dictionary lacks",
         [&](EditingSession& s) { return s.AddFieldLine(0, 99, "1", 0, &change); },
         "there is no field 99 in the dictionary, which describes 6 fields"},
        {"a line past the end",
         [&](EditingSession& s) { return s.AddFieldLine(0, 1, "1", 5, &change); },
         "a line cannot go before line 5: the object has 1 lines"},
        {"a field of a type without a form",
         [&](EditingSession& s) { return s.AddFieldLine(0, 3, "1", 0, &change); },
         "the field \"Иное\" has the value type 7, of which no value can be written"},
        {"a line to remove that is not there",
         [&](EditingSession& s) { return s.RemoveFieldLine(0, 3, &change); },
         "there is no line 3: the object has 1 lines"},
        // Writing drafts that no longer fit the data base.
        {"lines out of step with the fields",
         [&](EditingSession& s) {
           ObjectDraft draft;
           DBE_RETURN_IF_ERROR(s.Show(0, &draft));
           // The object was shown with one field and one line. A line added by hand, without its
           // field, makes two lines against one field, the mismatch that Write must refuse before
           // it touches the record.
           draft.Lines.push_back(W("Урон: 1"));
           return s.Write(draft, &change);
         },
         "db.dat: record 0 \"Лазер\": its lines (2) do not belong to its fields (1); the object "
         "was not written"},
        {"a text record that changed since the object was shown",
         [&](EditingSession& s) {
           ObjectDraft draft;
           // Show has to come before the rename: the draft then still carries the shared text
           // record of the two Близнец, while the object has moved on to one of its own.
           DBE_RETURN_IF_ERROR(s.Show(2, &draft));
           // Renaming one of two objects that share a text record gives it
           // a text record of its own.
           DBE_RETURN_IF_ERROR(s.Rename(2, W("Одиночка"), &change));
           // The draft is written as it was shown. The message already has the new name Одиночка,
           // so it is taken from the data base and not from the draft.
           return s.Write(draft, &change);
         },
         "db.dat: record 2 \"Одиночка\": its text record is no longer the one it was shown with; "
         "show it again before writing it"},
        // Conditions.
        {"a condition without an operator", [](EditingSession& s) { return Parsed(s, "Урон 10"); },
         "\"Урон 10\" is not a condition: FIELD OP VALUE, with OP one of = != < <= > >= ~"},
        {"a condition with a bare !", [](EditingSession& s) { return Parsed(s, "Урон ! 10"); },
         "\"Урон ! 10\": \"!\" stands only in \"!=\""},
        {"a condition without a field", [](EditingSession& s) { return Parsed(s, " >= 10"); },
         "\" >= 10\" names no field before its operator"},
        {"a condition on a field the dictionary lacks",
         [](EditingSession& s) { return Parsed(s, "Броня = 1"); },
         "the dictionary has no field named \"Броня\""},
        {"a condition on fields of two types",
         [](EditingSession& s) { return Parsed(s, "Двойник = 1"); },
         "the dictionary has fields named \"Двойник\" of different value types, so a condition "
         "cannot compare them"},
        {"a value not a whole number", [](EditingSession& s) { return Parsed(s, "Урон = десять"); },
         "\"десять\" is not a whole number, and the field \"Урон\" holds integers"},
        {"a value out of range", [](EditingSession& s) { return Parsed(s, "Урон >= -1"); },
         "\"-1\" is negative, but the field \"Урон\" holds integers that are shown and compared "
         "unsigned, from 0 to 4294967295 (\"-1\" would stand for 4294967295)"},
        {"a value not a number", [](EditingSession& s) { return Parsed(s, "Вес < лёгкий"); },
         "\"лёгкий\" is not a number, and the field \"Вес\" holds floats"},
        {"texts compared by order", [](EditingSession& s) { return Parsed(s, "Название < А"); },
         "the field \"Название\" holds texts, which compare only by =, != and ~"},
        {"a part of a text looked for in integers",
         [](EditingSession& s) { return Parsed(s, "Урон ~ 1"); },
         "the field \"Урон\" holds integers; ~ looks for a part of a text"},
        {"a part of a text looked for in floats",
         [](EditingSession& s) { return Parsed(s, "Вес ~ 1"); },
         "the field \"Вес\" holds floats; ~ looks for a part of a text"},
        {"a condition on a type without a form",
         [](EditingSession& s) { return Parsed(s, "Иное = 1"); },
         "the field \"Иное\" has value type 7, which has no value form to compare"},
        // The session after a save whose reading back gave nothing.
        {"a save read back as nothing",
         [&](EditingSession& s) { return s.FinishSave(ReadDataBase(), &change); },
         "the data base was saved, but loading it again failed: nothing was read"},
        {"an edit after a save that was not read back",
         [&](EditingSession& s) {
           (void)s.FinishSave(ReadDataBase(), &change);
           // The FinishSave before this is known to fail, as the previous case checks, so its
           // result is dropped. What counts is the state it leaves behind: even a valid rename is
           // refused until the data base is loaded again.
           return s.Rename(0, W("Лазер 2"), &change);
         },
         "the data base was saved, but loading it again failed, so what is in memory no longer "
         "matches the files; load the data base again"},
    };
    for (const Failure& failure : kFailures) {
      // Each case gets a new session on new files, since several of them change the data base or
      // leave the session unusable before the failure they are after.
      LoadedSession fixture;
      QVERIFY2(fixture.loaded.ok(), fixture.loaded.message().c_str());
      const Status failed = failure.run(fixture.session);
      CheckCoreFailure(failed, failure.label);
      // A QVERIFY2 that fails in CheckCoreFailure leaves only that function, so the test has to
      // stop itself here.
      if (QTest::currentTestFailed()) return;
      // CheckCoreFailure looks at the sentences with their values taken out; this comparison is
      // what covers the values, such as names, counts and record numbers.
      QVERIFY2(failed.message() == failure.english,
               qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(failure.label),
                                                       QString::fromStdString(failed.message()))));
      // Every part is filled in, in Russian too.
      QVERIFY2(!CoreText(failed).contains(QLatin1Char('{')), failure.label);
    }
  }

  // A session without a data base, and one read without its text links.
  void sessions_without_what_they_need() {
    ObjectDraft draft;
    MemoryFileSystem empty;
    EditingSession unloaded(empty);
    SessionChange change;
    // An empty ReadDataBase stands for a read that gave nothing. Adopt must refuse it and leave
    // the session without a data base, which the Show below relies on to fail in its turn.
    const Status never_read = unloaded.Adopt(ReadDataBase(), &change);
    CheckCoreFailure(never_read, "a read that gave nothing");
    QCOMPARE(never_read.message(), std::string("no data base was read"));
    const Status not_loaded = unloaded.Show(0, &draft);
    CheckCoreFailure(not_loaded, "a show before any load");
    QCOMPARE(not_loaded.message(), std::string("no data base is loaded"));

    MemoryFileSystem files;
    WriteObjectsFolder(files);
    EditingSession unlinked(files);
    // Skipping the text links is no error in itself, so the load has to succeed; it is Show that
    // cannot do without them. The same folder loads with its links in the cases above, so the
    // missing links are the only cause left.
    QVERIFY(unlinked.Load(LoadMode::kRead, &change, TextLinks::kSkip).ok());
    const Status shown = unlinked.Show(0, &draft);
    CheckCoreFailure(shown, "a show without the text links");
    QCOMPARE(shown.message(),
             std::string("the data base was read without the links from objects to their text "
                         "records, so no object can be shown"));
  }
};

}  // namespace dbe::testing

// Q_OBJECT in a .cc file needs the moc output included below the class.
QTEST_MAIN(dbe::testing::CoreMessagesObjectsTest)
#include "core_messages_objects_test.moc"
