// The editing workflow on the real window: the enabled state of the controls
// after each handler, the whole road of one edit from load to the files on
// disk, and the failures the user is told about.
#include "ui/editor_commands.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <bit>
#include <cstring>

#include "catalogue/float_text.h"
#include "catalogue/game_texts.h"
#include "catalogue/value_forms.h"
#include "db/load_database.h"
#include "db/object_record.h"
#include "db/save_database.h"
#include "editor_fixture.h"
#include "platform/coding.h"
#include "ui/cp1251_text.h"
#include "ui/entry_list_model.h"
#include "ui/field_lines_model.h"
#include "ui/rollback_commands.h"
#include "ui/session_notifier.h"
#include "ui/value_search.h"

namespace dbe::testing {
namespace {

// Drives the editor window that EditorFixture builds as a user would, with clicks, keys and double
// clicks, and then compares widgets, the records in memory and the files on disk with expected
// results. The usual path is load, open an object, open one of its lines, confirm the value, write
// the object into memory, save to disk; a step needs the ones before it, because they enable its
// controls. The fixture's prompts object collects messages and questions and hands out answers
// queued beforehand. The helpers ahead of the test class perform single steps or read a value back
// by another route than the window, and a test builds its own fixture, so tests share no state.
enum Step {
  kLoad,
  kLoadFailing,  // quest.ind is gone
  kOpenWithText,
  kOpenWithoutText,
  kEditLine,
  kEnter,
  kEscape,
  kWrite,
  kSave,
  kSaveReloadFailing,  // db.tab is gone after the load, so only the reload fails
  kSearch,
  kCategory,
};

// The kind that the category "Оружие" lists; the_road_of_one_edit checks each listed row against
// this number.
constexpr std::uint32_t kWeapons = 9;
// Used with with_text false, to open an object that has no text record and so leaves NameEdit and
// DescriptionMemo off.
constexpr std::uint32_t kSounds = 19;

// Looks the record up in the data base first and then in the entry list, so the data base must be
// loaded and the list must not be narrowed past the record. The last check proves that the window
// really switched to it, which it would not do if a question about unwritten edits were answered
// with "Отмена". A failing QVERIFY returns from Open alone: the test is marked as failed, but its
// caller carries on.
void Open(EditorFixture& f, std::uint32_t kind, bool with_text) {
  const std::uint32_t rec = FindObject(f.Db(), kind, with_text);
  QVERIFY(rec != kNoRecord);
  const int row = RowOfRecord(*f.form, rec);
  QVERIFY(row >= 0);
  DoubleClickRow(f.form->EntryList, row);
  QCOMPARE(f.form->CurObject().RecIndex, static_cast<std::int32_t>(rec));
}

// Performs one step of the state table. The steps go through the same widgets as the user's, so a
// step whose control is disabled has no effect; the lists in enabled_states_data therefore have to
// bring the window into the right state first.
void Do(EditorFixture& f, Step step) {
  EditorForm& form = *f.form;
  switch (step) {
    case kLoad:
      return Click(form.LoadButton);
    case kLoadFailing:
      // Removed before the click, since the load reads the files during the click.
      f.Remove("quest.ind");
      return Click(form.LoadButton);
    case kOpenWithText:
      return Open(f, kWeapons, true);
    case kOpenWithoutText:
      return Open(f, kSounds, false);
    case kEditLine:
      return DoubleClickRow(form.FieldLines, 0);
    case kEnter:
      return PressKey(form.FieldEdit, Qt::Key_Return);
    case kEscape:
      return PressKey(form.FieldEdit, Qt::Key_Escape);
    case kWrite:
      return Click(form.WriteButton);
    case kSave:
      return Click(form.SaveButton);
    case kSaveReloadFailing:
      f.Remove("db.tab");
      return Click(form.SaveButton);
    case kSearch:
      form.SearchEdit->setText("a");
      return Click(form.SearchButton);
    case kCategory:
      // A key press counts as the user's choice of a category. Setting the row from the program
      // would list nothing, as the_road_of_one_edit checks.
      return QTest::keyClick(form.CategoryCombo, Qt::Key_Down);
  }
}

// The columns of the state table, in its order.
QList<QList<QWidget*>> StateColumns(EditorForm& form) {
  // The position in this list is the position of the sign in a row's state string, so a new column
  // needs a new sign in every row. Widgets within one column must switch together: enabled_states
  // takes the earlier state from the first one and holds the others to it.
  return {{form.LoadButton},
          {form.SearchEdit, form.SearchButton, form.CategoryCombo},
          {form.FieldLines},
          {form.FieldEdit},
          {form.NameEdit, form.DescriptionMemo},
          {form.WriteButton},
          {form.SaveButton}};
}

// One record: fields of stored id, length and bytes.
struct Field {
  // One more than TData::Id, the number used in memory: a field with Id 4 has 5 here. Callers add
  // the one.
  std::uint32_t stored_id;
  QByteArray value;
};

// Builds the stored form by hand instead of calling EncodeObject, so that the expected bytes do
// not depend on the code under test. A field takes 8 bytes of head and then its value: an integer
// field comes to 12 bytes, and an empty value still has its head. An empty list gives an empty
// record.
QByteArray RecordBytes(const QList<Field>& fields) {
  QByteArray bytes;
  for (const Field& field : fields) {
    std::uint8_t head[8];
    EncodeFixed32(head, field.stored_id);
    EncodeFixed32(head + 4, static_cast<std::uint32_t>(field.value.size()));
    bytes.append(reinterpret_cast<const char*>(head), 8).append(field.value);
  }
  return bytes;
}

// Serves both for field values and for the offsets and sizes in an index, as both are stored in
// the EncodeFixed32 form.
QByteArray U32(std::uint32_t value) {
  std::uint8_t bytes[4];
  EncodeFixed32(bytes, value);
  return QByteArray(reinterpret_cast<const char*>(bytes), 4);
}

// The text must consist of characters the code page has, as value() throws on a refused text. No
// NUL is added: callers that expect a stored text field append it themselves, while a search
// through a file's bytes does without.
QByteArray Cp1251(const QString& text) {
  const std::string bytes = ToCp1251(text).value();
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A record file and its index as they should be saved: the records in index
// order, back to back, with `replaced` records swapped for new bytes.
std::pair<QByteArray, QByteArray> ExpectedPair(
    const QByteArray& dat, const QByteArray& ind,
    const std::map<std::uint32_t, QByteArray>& replaced) {
  // The index starts with a four-byte count, followed by records of 44 bytes, each with the offset
  // of its data at byte 36 and the size at byte 40.
  const auto* p = reinterpret_cast<const std::uint8_t*>(ind.constData());
  const std::uint32_t count = DecodeFixed32(p);
  QByteArray new_dat;
  // The count is carried over as it is, since replacing a record neither adds nor removes one.
  QByteArray new_ind = ind.left(4);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Record 2, for example, starts at byte 4 + 44 * 2 = 92. Its first 36 bytes are copied
    // unchanged into the new index.
    QByteArray rec = ind.mid(4 + 44 * i, 44);
    const auto* r = reinterpret_cast<const std::uint8_t*>(rec.constData());
    QByteArray record = dat.mid(DecodeFixed32(r + 36), DecodeFixed32(r + 40));
    if (auto it = replaced.find(i); it != replaced.end()) record = it->second;
    // The offset has to be taken before the record is appended, while new_dat still ends where
    // this record begins. Sizes of 30, 50 and 20 give the offsets 0, 30 and 80, so one record that
    // grows shifts every later offset. Both replacements are four bytes for four, which keeps the
    // index record at 44 bytes.
    rec.replace(36, 4, U32(static_cast<std::uint32_t>(new_dat.size())));
    rec.replace(40, 4, U32(static_cast<std::uint32_t>(record.size())));
    new_dat += record;
    new_ind += rec;
  }
  return {new_dat, new_ind};
}

// Writes the weapon back with one integer changed, so that a save changes
// the files.
void WriteEditedWeapon(EditorFixture& f) {
  // Needs a loaded data base and an entry list that still shows the weapon.
  Open(f, kWeapons, true);
  DoubleClickRow(f.form->FieldLines, FieldOfType(*f.form, kIntValue));
  SelectAllAndType(f.form->FieldEdit, "777777");
  PressKey(f.form->FieldEdit, Qt::Key_Return);
  Click(f.form->WriteButton);
  // Up to here the change exists in memory only. Saving is left to the caller, which can first
  // arrange a fault, a missing file or a change from outside.
  QVERIFY(f.form->SaveButton->isEnabled());
}

// The integer value of field `line` of record `rec`.
std::uint32_t StoredInt(DataBase& db, std::uint32_t rec, int line) {
  TGXObject object;
  // A record that cannot be decoded gives 0, which looks the same as a stored 0. Tests therefore
  // look for values such as 4242 or 5150, which a failure cannot produce. Line and field numbers
  // agree, so the row in FieldLines can index Fields directly.
  if (!DecodeObject(object, *db.DatImage, db.Recs[rec].Offset, db.Recs[rec].Size).ok()) return 0;
  return DecodeFixed32(object.Fields[static_cast<std::size_t>(line)].Bytes.data());
}

// The same, from the files on disk.
std::uint32_t IntOnDisk(const EditorFixture& f, std::uint32_t rec, int line) {
  // Opens the directory through a file system and a data base of its own. The answer thus shows
  // what a save left on disk, whatever the window holds in memory, and the faults set in f.files
  // play no part. A load that fails returns an error, which also ends in 0.
  PosixFileSystem files(QFile::encodeName(f.dir.path()).toStdString());
  DataBase db(files);
  if (LoadDataBase(db, "")) return 0;
  return StoredInt(db, rec, line);
}

// The records the entry list shows, in order.
std::vector<std::uint32_t> Listed(const EditorForm& form) {
  // ViewIndex maps a row to its record. The row count limits the copy, so entries past the last
  // shown row are not taken for listed ones.
  return std::vector<std::uint32_t>(form.ViewIndex.begin(),
                                    form.ViewIndex.begin() + form.Entries->rowCount());
}

// The record of the current row of the entry list, or kNoRecord.
std::uint32_t CurrentRow(const EditorForm& form) {
  // Qt gives row -1 for an invalid index, that is when no row is current; it must be caught before
  // it is used to index ViewIndex.
  const int row = form.EntryList->currentIndex().row();
  return row < 0 ? kNoRecord : form.ViewIndex[static_cast<std::size_t>(row)];
}

// Passed through the test table as int and cast back in the test.
enum Filter { kByCategory, kBySearch, kByValue };

// Narrows the list as the user does: a category, a name search, or a find
// by value (among weapons).
void Narrow(EditorFixture& f, Filter filter, std::uint32_t rec) {
  // Expects the category box on its first row, as in a new window, so that one Down key reaches
  // "Оружие". The category is chosen for all three filters, and the search or find is applied
  // after it.
  EditorForm& form = *f.form;
  QTest::keyClick(form.CategoryCombo, Qt::Key_Down);  // "Оружие"
  if (filter == kBySearch) {
    // The name's first word, which other objects' names share.
    const QString name = FromCp1251(NameText(f.Db().Recs[rec].Name));
    // A whole name could leave a single row, while the_place_is_kept_after_a_save needs at least
    // two in order to move the current row off the shown object.
    form.SearchEdit->setText(name.section(' ', 0, 0));
    Click(form.SearchButton);
  } else if (filter == kByValue) {
    // Called directly with its field, comparison and value, "Урон" > 0.
    QString error;
    QVERIFY(
        FindByValue(form, QStringLiteral("Урон"), QStringLiteral(">"), QStringLiteral("0"), &error)
            .has_value());
  }
  // Callers go on to double click this record, so it must have passed the filter.
  QVERIFY(RowOfRecord(form, rec) >= 0);
}

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name without the ending, which then runs once per row and
// reads the columns with QFETCH by name and type.
class EditorCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row holds the steps that prepare the window, the one step under test, and what that step
  // does to the seven columns. "..-+..." for a double click on a line, for instance, says that
  // FieldLines goes off, FieldEdit comes on and the other five columns stay as they were.
  void enabled_states_data() {
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("step");
    // Load, Search+Category, FieldLines, FieldEdit, Name+Description, Write,
    // Save: + on, - off, . unchanged.
    QTest::addColumn<QString>("states");

    // These lists build on one another, each ending in the state that a group of rows starts from.
    // None of them types a value, so no question about unwritten edits comes between the steps.
    const QList<int> loaded = {kLoad};
    const QList<int> open = {kLoad, kOpenWithText};
    const QList<int> editing = {kLoad, kOpenWithText, kEditLine};
    const QList<int> written = {kLoad, kOpenWithText, kWrite};
    // clang-format off
    QTest::newRow("LoadClick, load succeeded") << QList<int>{} << int(kLoad) << "-+.....";
    QTest::newRow("LoadClick, load failed") << QList<int>{} << int(kLoadFailing) << "+-.....";
    // Starts with a line open for editing, where FieldLines is off and FieldEdit on, so the row
    // shows that opening an object reverses both.
    QTest::newRow("EntryDblClick, entry with text record") << editing << int(kOpenWithText) << "..+-++.";
    // Starts from an object with a text record, so that NameEdit and DescriptionMemo really have
    // to go from on to off; the next row covers the case where no object was open before.
    QTest::newRow("EntryDblClick, entry without text record") << open << int(kOpenWithoutText) << "..+-.+.";
    QTest::newRow("EntryDblClick, first entry without text record") << loaded << int(kOpenWithoutText) << "..+-.+.";
    QTest::newRow("FieldLineDblClick") << open << int(kEditLine) << "..-+...";
    QTest::newRow("FieldEditKeyDown, Enter") << editing << int(kEnter) << "..+-...";
    QTest::newRow("FieldEditKeyDown, Escape") << editing << int(kEscape) << "..+-...";
    // Nothing was edited here, yet the write goes through and leaves something to save.
    QTest::newRow("WriteClick") << open << int(kWrite) << ".....-+";
    QTest::newRow("SaveClick") << written << int(kSave) << "-+....-";
    // The files were written, so SaveButton goes off as after a good save, but with no data base
    // loaded the window returns to offering only the load.
    QTest::newRow("SaveClick, reload failed") << written << int(kSaveReloadFailing) << "+-....-";
    QTest::newRow("SearchClick") << open << int(kSearch) << ".......";
    QTest::newRow("CategoryChange") << open << int(kCategory) << ".......";
    // clang-format on
  }

  // Checks one row of the table on a new window: the string must have a sign for each column of
  // StateColumns.
  void enabled_states() {
    QFETCH(QList<int>, before);
    QFETCH(int, step);
    QFETCH(QString, states);

    EditorFixture f;
    for (int earlier : before) Do(f, static_cast<Step>(earlier));
    const QList<QList<QWidget*>> columns = StateColumns(*f.form);
    QList<bool> was;
    // Taken after the preparing steps and before the one under test, because a "." is judged
    // against exactly this state.
    for (const QList<QWidget*>& column : columns) was << column[0]->isEnabled();

    Do(f, static_cast<Step>(step));
    for (int c = 0; c < columns.size(); ++c) {
      // With ".", the expected state is the earlier one; otherwise "+" means enabled, and "-"
      // falls out of the same comparison as disabled.
      const bool expected = states[c] == '.' ? was[c] : states[c] == '+';
      for (QWidget* control : columns[c]) {
        QVERIFY2(control->isEnabled() == expected, qPrintable(control->objectName()));
      }
    }
    // These controls have no column because they must be enabled whatever step was taken,
    // including a failed load or reload.
    for (QWidget* always : {static_cast<QWidget*>(f.form->EntryList),
                            static_cast<QWidget*>(f.form->CreateRollbackButton),
                            static_cast<QWidget*>(f.form->RestoreLastButton),
                            static_cast<QWidget*>(f.form->RestoreChosenButton)}) {
      QVERIFY(always->isEnabled());
    }
  }

  // Follows one object through every stage and at the end compares all four saved files byte for
  // byte with files computed from the originals. This also catches changes to records the user
  // never touched.
  void the_road_of_one_edit() {
    EditorFixture f(300);
    EditorForm& form = *f.form;
    // Read before anything is done, since ExpectedPair later derives the expected files from these
    // bytes.
    const std::map<QString, QByteArray> original = f.DataBaseFiles();

    Click(form.LoadButton);
    QCOMPARE(f.prompts.messages, QStringList{"Данные загружены"});
    QCOMPARE(form.Entries->rowCount(), 300);

    // A row set by the program lists nothing; a choice by the user does.
    form.CategoryCombo->setCurrentIndex(2);
    QCOMPARE(form.Entries->rowCount(), 300);
    // Back to the first row, so that the following Down key lands on "Оружие" and counts as a
    // change of row.
    form.CategoryCombo->setCurrentIndex(0);
    QTest::keyClick(form.CategoryCombo, Qt::Key_Down);
    QCOMPARE(form.CategoryCombo->currentText(), QStringLiteral("Оружие"));
    QVERIFY(form.Entries->rowCount() > 0);
    QVERIFY(form.Entries->rowCount() < 300);
    for (int row = 0; row < form.Entries->rowCount(); ++row) {
      QCOMPARE(f.Db().Recs[form.ViewIndex[static_cast<std::size_t>(row)]].Kind, kWeapons);
    }

    const std::uint32_t rec = FindObject(f.Db(), kWeapons, true);
    QVERIFY(rec != kNoRecord);
    const QString name = FromCp1251(NameText(f.Db().Recs[rec].Name));
    TypeText(form.SearchEdit, name);
    Click(form.SearchButton);
    for (int row = 0; row < form.Entries->rowCount(); ++row) {
      QVERIFY(form.Entries->index(row).data().toString().contains(name));
    }
    const int row = RowOfRecord(form, rec);
    QVERIFY(row >= 0);

    DoubleClickRow(form.EntryList, row);
    QCOMPARE(form.Lines->Count(), f.form->CurObject().Count());
    QCOMPARE(form.NameEdit->text(), name);
    QVERIFY(form.DescriptionMemo->toPlainText().startsWith("Описание: "));
    // Copies of the object and its text record, kept because the write and the reload replace what
    // the window holds. The expected records are built from them.
    const TGXObject before = f.form->CurObject();
    // Number of the object's text record in quest.ind; the object's own number does not serve
    // there.
    const std::uint32_t link = f.Db().TextLink[rec];
    const TGXObject text_before = f.form->CurText();

    const int int_line = FieldOfType(*f.form, kIntValue);
    const int float_line = FieldOfType(*f.form, kFloatValue);
    const int text_line = FieldOfType(*f.form, kTextValue);
    auto edit = [&](int line, const QString& value, Qt::Key key) {
      DoubleClickRow(form.FieldLines, line);
      QVERIFY(form.FieldEdit->isEnabled());
      // The box is compared with the loaded value, so a line can be passed here only while it
      // still has that value. The text line can go through twice because its first edit ends with
      // Escape.
      QCOMPARE(form.FieldEdit->text(),
               FromCp1251(LineValueText(FieldLine(before.Fields[line], f.Db().FieldList))));
      SelectAllAndType(form.FieldEdit, value);
      PressKey(form.FieldEdit, key);
      QVERIFY(!form.FieldEdit->isEnabled());
    };
    edit(int_line, "12345", Qt::Key_Return);
    QCOMPARE(form.Lines->index(int_line).data().toString().section(": ", 1), QString("12345"));
    // Qt has separate codes for the main Return key and the keypad's Enter; both must confirm a
    // value.
    edit(float_line, "2.5", Qt::Key_Enter);
    edit(text_line, "Отмена", Qt::Key_Escape);
    QCOMPARE(form.Lines->Line(text_line), FieldLine(before.Fields[text_line], f.Db().FieldList));
    // Escape leaves the typed text in the disabled box, and only the line keeps its old value.
    // Opening the line again refills the box, which the next call checks.
    QCOMPARE(form.FieldEdit->text(), QStringLiteral("Отмена"));
    edit(text_line, "Новый лазер", Qt::Key_Return);
    SelectAllAndType(form.NameEdit, "Лазер нового образца");

    Click(form.WriteButton);
    QVERIFY(form.SaveButton->isEnabled());
    Click(form.SaveButton);
    QCOMPARE(f.prompts.messages.last(), QStringLiteral("Данные сохранены"));
    QCOMPARE(form.CategoryCombo->currentText(), QStringLiteral("Оружие"));
    QCOMPARE(form.Lines->Count(), before.Count());

    // Every field is stored again: edited ones as typed, texts with one NUL,
    // floats through their 8-decimal text.
    QList<Field> object_fields;
    // Works out the stored value of every field in its original order, as the record is encoded
    // anew as a whole and not patched at the edited places.
    for (int i = 0; i < before.Count(); ++i) {
      const TData& field = before.Fields[i];
      QByteArray value(reinterpret_cast<const char*>(field.Bytes.data()),
                       static_cast<qsizetype>(field.Bytes.size()));
      const TFieldDesc* desc = FindFieldDesc(f.Db().FieldList, field.Id);
      if (i == int_line) {
        value = U32(12345);
      } else if (i == float_line) {
        // The stored form is the bit pattern of the single-precision value: 2.5 is 0x40200000.
        value = U32(std::bit_cast<std::uint32_t>(2.5f));
      } else if (i == text_line) {
        value = Cp1251("Новый лазер") + QByteArray(1, '\0');
      } else if (desc != nullptr && desc->ValueType == kFloatValue) {
        // A line holds a float as text, and writing the object parses that text again. Bits too
        // fine for the text are lost even in fields nobody edited, so the expectation takes the
        // same way through the text instead of reusing the old bytes.
        const float shown = ParseFloatValue(
            FormatFloatValue(std::bit_cast<float>(DecodeFixed32(field.Bytes.data()))));
        value = U32(std::bit_cast<std::uint32_t>(shown));
      }
      object_fields.append({field.Id + 1, value});
    }
    QList<Field> text_fields;
    for (const TData& field : text_before.Fields) {
      QByteArray value(reinterpret_cast<const char*>(field.Bytes.data()),
                       static_cast<qsizetype>(field.Bytes.size()));
      // Only the name was changed in the text record; its other fields, the description among
      // them, must come back with the bytes they had.
      if (field.Id == kGameNameId) value = Cp1251("Лазер нового образца") + QByteArray(1, '\0');
      text_fields.append({field.Id + 1, value});
    }

    // The object is replaced under its own number and the text record under the link. Both files
    // must also show the shifted offsets of the records behind the changed one.
    const auto [dat, ind] = ExpectedPair(original.at("db.dat"), original.at("db.ind"),
                                         {{rec, RecordBytes(object_fields)}});
    const auto [quest_dat, quest_ind] = ExpectedPair(
        original.at("quest.dat"), original.at("quest.ind"), {{link, RecordBytes(text_fields)}});
    const std::map<QString, QByteArray> saved = f.DataBaseFiles();
    QCOMPARE(saved.at("db.dat"), dat);
    QCOMPARE(saved.at("db.ind"), ind);
    QCOMPARE(saved.at("quest.dat"), quest_dat);
    QCOMPARE(saved.at("quest.ind"), quest_ind);
  }

  // QPlainTextEdit returns "\n" for a line end and an ordinary space for a no-break space. Storing
  // the memo's text as it stands would therefore change a description the user never touched, and
  // the write has to keep the original bytes instead.
  void unedited_texts_go_back_as_their_bytes() {
    EditorFixture f;
    Click(f.form->LoadButton);
    Open(f, kWeapons, true);
    // The text record as a file written on Windows might hold it: line ends
    // of two bytes and a no-break space, which the memo shows otherwise.
    const std::uint32_t link = static_cast<std::uint32_t>(f.form->CurText().RecIndex);
    const std::string description = "one\r\ntwo\xA0three";
    TGXObject text = f.form->CurText();
    WriteGameTexts(text, "Name", description);
    // Encodes the text record straight into the image in memory and updates its offset and size in
    // the index, so the record now refers to the new bytes. The window still shows the old text
    // until the object is opened again.
    QVERIFY(EncodeObject(text, *f.Db().QuestImage, &f.Db().QuestRecs[link].Offset,
                         &f.Db().QuestRecs[link].Size)
                .ok());

    Open(f, kWeapons, true);
    // The two-byte line end must count as one break: two blocks, without an empty one between
    // them.
    QCOMPARE(f.form->DescriptionMemo->blockCount(), 2);
    Click(f.form->WriteButton);
    QCOMPARE(ReadGameTexts(f.form->CurText()).Description, description);

    // An edited description keeps the text's own line ends.
    Open(f, kWeapons, true);
    // The cursor goes to the end first, because the expected text is the old description followed
    // by "!".
    f.form->DescriptionMemo->moveCursor(QTextCursor::End);
    TypeText(f.form->DescriptionMemo, "!");
    Click(f.form->WriteButton);
    QCOMPARE(ReadGameTexts(f.form->CurText()).Description, description + "!");
  }

  // A dictionary name may itself hold ": ". Its field's value is what comes
  // after the whole name: the edit shows it, and writing the object back
  // stores every other field as it was.
  void a_name_holding_the_separator_keeps_its_values() {
    EditorFixture f;
    Click(f.form->LoadButton);
    for (TFieldDesc& desc : f.Db().FieldList.Items) {
      // At most 20 bytes of the old name are kept and three are added, so a new name is no longer
      // than 23 bytes. Clearing the whole array first keeps remains of a longer old name from
      // showing behind it.
      const std::string name = std::string(NameText(desc.Name)).substr(0, 20) + ": x";
      desc.Name.fill(0);
      std::memcpy(desc.Name.data(), name.data(), name.size());
    }
    // Opened only after the renaming, so that its lines are composed with the new names.
    Open(f, kWeapons, true);
    const TGXObject before = f.form->CurObject();
    const std::uint32_t rec = static_cast<std::uint32_t>(before.RecIndex);
    const int int_line = FieldOfType(*f.form, kIntValue);
    QVERIFY(int_line >= 0);

    DoubleClickRow(f.form->FieldLines, int_line);
    // Such a line has the form "name: x: 5". Cutting it at the first separator would put "x: 5"
    // into the box instead of "5".
    QCOMPARE(f.form->FieldEdit->text(),
             QString::number(DecodeFixed32(before.Fields[int_line].Bytes.data())));
    SelectAllAndType(f.form->FieldEdit, "777");
    PressKey(f.form->FieldEdit, Qt::Key_Return);
    Click(f.form->WriteButton);

    TGXObject after;
    QVERIFY(
        DecodeObject(after, *f.Db().DatImage, f.Db().Recs[rec].Offset, f.Db().Recs[rec].Size).ok());
    QCOMPARE(after.Count(), before.Count());
    for (int i = 0; i < before.Count(); ++i) {
      if (i == int_line) {
        QCOMPARE(DecodeFixed32(after.Fields[i].Bytes.data()), 777u);
      } else {
        // The other fields are compared as shown lines and not as bytes, since a float may lose
        // its finest bits when it is written back through its text.
        QCOMPARE(FieldLine(after.Fields[i], f.Db().FieldList),
                 FieldLine(before.Fields[i], f.Db().FieldList));
      }
    }
  }

  void a_failed_load_says_why() {
    EditorFixture f;
    // The index announces five records and ends right after the count. The length is given
    // explicitly because the bytes include zeros, at the first of which a plain string constructor
    // would stop.
    f.Write("quest.ind", QByteArray("\x05\x00\x00\x00", 4));
    Click(f.form->LoadButton);
    QCOMPARE(f.prompts.messages.size(), 1);
    const QString message = f.prompts.messages[0];
    QVERIFY2(message.startsWith("Данные не загружены.\n"), qPrintable(message));
    QVERIFY2(message.contains("quest.ind: count 5 but only 0 records"), qPrintable(message));
    QCOMPARE(f.form->Entries->rowCount(), 0);
    QVERIFY(f.form->LoadButton->isEnabled());
  }

  // A save that fails half way must leave three things as they were: the files, the records in
  // memory and the offer to save. Otherwise the second attempt could not succeed.
  void a_failed_save_keeps_the_files_and_the_data() {
    EditorFixture f;
    Click(f.form->LoadButton);
    WriteEditedWeapon(f);
    const std::map<QString, QByteArray> on_disk = f.DataBaseFiles();
    const TRecs recs = f.Db().Recs;
    f.prompts.messages.clear();

    // Set after the load and the write, so that it strikes during the save. The check of
    // fault_hit() makes sure that the save got that far; without it the test could pass without
    // any fault.
    f.files.FailAt(6, FaultInjectingFileSystem::Fault::kNoSpace, /*for_good=*/false);
    Click(f.form->SaveButton);
    QVERIFY(f.files.fault_hit());
    QCOMPARE(f.prompts.messages.size(), 1);
    QVERIFY2(f.prompts.messages[0].startsWith("Данные не сохранены.\n"),
             qPrintable(f.prompts.messages[0]));
    QVERIFY(f.DataBaseFiles() == on_disk);
    QVERIFY(f.form->SaveButton->isEnabled());
    // Checked before the comparison below, which reads recs.size() records from both arrays and
    // needs them to be of equal length.
    QCOMPARE(f.Db().Recs.size(), recs.size());
    QVERIFY(std::memcmp(f.Db().Recs.data(), recs.data(), recs.size() * sizeof(TRec)) == 0);

    // The user tries again, and this time it works.
    f.files.Reset();
    Click(f.form->SaveButton);
    QCOMPARE(f.prompts.messages.last(), QStringLiteral("Данные сохранены"));
    QVERIFY(f.DataBaseFiles() != on_disk);
    QVERIFY(!f.form->SaveButton->isEnabled());
  }

  // A user who may not give files away saves all the same, and the message
  // says, after its usual line, whose the files are now.
  void a_save_that_cannot_keep_the_owner_says_whose_the_files_are() {
    EditorFixture f;
    Click(f.form->LoadButton);
    WriteEditedWeapon(f);
    const std::map<QString, QByteArray> on_disk = f.DataBaseFiles();
    // Makes the fixture's file system report a lost owner: formerly user 65533, now user 1000. The
    // test needs no root rights and no second account this way.
    f.files.set_lost_owner(LostOwner{65533, 1000});
    Click(f.form->SaveButton);
    QStringList expected = {"Данные сохранены"};
    // The order matters, since the message is compared as a whole, with one line for each file.
    for (const char* name : {"db.dat", "db.ind", "quest.dat", "quest.ind"}) {
      expected << QString(name) +
                      " now belongs to user 1000 instead of user 65533 (only root may give a "
                      "file to another user)";
    }
    QCOMPARE(f.prompts.messages.last(), expected.join('\n'));
    QVERIFY(f.DataBaseFiles() != on_disk);
    QVERIFY(!f.form->SaveButton->isEnabled());
  }

  void a_save_whose_reload_fails_tells_both() {
    EditorFixture f;
    Click(f.form->LoadButton);
    WriteEditedWeapon(f);
    const QByteArray old_dat = f.Read("db.dat");
    // Gone only after the load, so the save itself still succeeds and the reload stumbles over it.
    f.Remove("db.tab");
    Click(f.form->SaveButton);
    const QString message = f.prompts.messages.last();
    QVERIFY2(message.startsWith("Данные сохранены, но загрузить их снова не удалось.\n"),
             qPrintable(message));
    QVERIFY2(message.contains("db.tab"), qPrintable(message));
    // The new bytes are on disk in spite of the failure, which is why the message must not say
    // that nothing was saved.
    QVERIFY(f.Read("db.dat") != old_dat);
  }

  void a_reload_leaves_nothing_stale_to_write() {
    // After a save the shown object is shown anew from the saved files, a
    // line being edited is abandoned, and a write then stores what was saved.
    EditorFixture f;
    Click(f.form->LoadButton);
    Open(f, kWeapons, true);
    // Writes the weapon only to enable the save; the object being followed is the one opened next.
    Click(f.form->WriteButton);
    Open(f, kSounds, false);
    const std::uint32_t rec = static_cast<std::uint32_t>(f.form->CurObject().RecIndex);
    // The line is opened but no value is typed. A typed value would count as an unwritten edit,
    // and the save would ask about it.
    DoubleClickRow(f.form->FieldLines, 0);
    QVERIFY(f.form->WriteButton->isEnabled());
    Click(f.form->SaveButton);
    QCOMPARE(f.form->CurObject().RecIndex, static_cast<std::int32_t>(rec));
    QCOMPARE(f.form->Lines->Count(), f.form->CurObject().Count());
    QVERIFY(!f.form->FieldEdit->isEnabled());
    QVERIFY(f.form->FieldLines->isEnabled());
    // Copied before the write, so that the stored object can be compared with what the window
    // showed after the reload.
    std::vector<std::string> lines;
    for (int i = 0; i < f.form->Lines->Count(); ++i) lines.push_back(f.form->Lines->Line(i));
    Click(f.form->WriteButton);
    ObjectDraft written;
    // Reads the object anew through the session, independently of the lines the window still
    // shows.
    QVERIFY(f.form->Session.Show(rec, &written).ok());
    QVERIFY(written.Lines == lines);
  }

  void text_outside_the_code_page_is_not_stored() {
    EditorFixture f;
    Click(f.form->LoadButton);
    Open(f, kWeapons, true);
    f.prompts.messages.clear();
    const int line = FieldOfType(*f.form, kTextValue);
    const std::string old_line = f.form->Lines->Line(line);
    DoubleClickRow(f.form->FieldLines, line);
    SelectAllAndType(f.form->FieldEdit, "Лазер 日本");
    PressKey(f.form->FieldEdit, Qt::Key_Return);
    QCOMPARE(f.prompts.messages.size(), 1);
    QVERIFY(f.prompts.messages[0].contains("Windows-1251"));
    QCOMPARE(f.form->Lines->Line(line), old_line);
    QVERIFY(f.form->FieldEdit->isEnabled());  // still open for a correction
    // Gives the refused value up, so that the write further down meets only the bad name.
    PressKey(f.form->FieldEdit, Qt::Key_Escape);

    // A write with such a name changes nothing at all.
    const std::uint64_t dat_size = f.Db().DatImage->Size();
    const std::uint64_t quest_size = f.Db().QuestImage->Size();
    const TRec rec = f.Db().Recs[static_cast<std::size_t>(f.form->CurObject().RecIndex)];
    TypeText(f.form->NameEdit, "😀");
    Click(f.form->WriteButton);
    QCOMPARE(f.prompts.messages.size(), 2);
    QVERIFY(f.prompts.messages[1].contains("Объект не записан"));
    QCOMPARE(f.Db().DatImage->Size(), dat_size);
    QCOMPARE(f.Db().QuestImage->Size(), quest_size);
    QCOMPARE(f.Db().Recs[static_cast<std::size_t>(f.form->CurObject().RecIndex)].Offset,
             rec.Offset);
    QVERIFY(f.form->WriteButton->isEnabled());
    QVERIFY(!f.form->SaveButton->isEnabled());
  }

  void a_double_click_on_an_empty_list_does_nothing() {
    EditorFixture f;
    // The position lies where a first row would be. The click goes to the viewport because an item
    // view receives its mouse events there.
    QTest::mouseDClick(f.form->EntryList->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(20, 10));
    // Also called directly, so that the handler itself is tried with no current row, whether or
    // not the click above reached it.
    EntryDblClick(*f.form);
    Click(f.form->LoadButton);
    f.form->SearchEdit->setText("no such name");
    Click(f.form->SearchButton);
    QCOMPARE(f.form->Entries->rowCount(), 0);
    EntryDblClick(*f.form);
    FieldLineDblClick(*f.form);
    // The message of the load is the only one: none of the idle double clicks said anything.
    QCOMPARE(f.prompts.messages, QStringList{"Данные загружены"});
    QVERIFY(!f.form->WriteButton->isEnabled());
    QVERIFY(!f.form->FieldLines->isEnabled());
    QVERIFY(!f.form->FieldEdit->isEnabled());
  }

  void a_record_that_cannot_be_decoded_is_told_not_shown() {
    EditorFixture f;
    Click(f.form->LoadButton);
    const std::uint32_t rec = FindObject(f.Db(), kWeapons, true);
    // Its first field claims more bytes than the rest of the file holds.
    const TRec& r = f.Db().Recs[rec];
    // An encoded record begins with the id of its first field, and the field's length follows at
    // byte 4. The image in memory is changed after the load, so the load's own checks do not meet
    // the bad length, and only opening the object does.
    EncodeFixed32(const_cast<std::uint8_t*>(f.Db().DatImage->Data()) + r.Offset + 4, 0x7FFFFFF0u);
    DoubleClickRow(f.form->EntryList, RowOfRecord(*f.form, rec));
    // One message from the load and one from the failed double click.
    QCOMPARE(f.prompts.messages.size(), 2);
    const QString message = f.prompts.messages[1];
    QVERIFY2(message.startsWith("Объект не показан.\ndb.dat: record " + QString::number(rec)),
             qPrintable(message));
    QVERIFY2(message.contains("runs past the end"), qPrintable(message));
    QCOMPARE(f.form->Lines->Count(), 0);
    QVERIFY(!f.form->WriteButton->isEnabled());
  }

  // The file changes in the first case only, and the window stays open in the last case only.
  void closing_with_unsaved_writes_asks_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("save") << int(Prompts::CloseChoice::kSave) << true << true;
    QTest::newRow("discard") << int(Prompts::CloseChoice::kDiscard) << true << false;
    QTest::newRow("stay") << int(Prompts::CloseChoice::kStay) << false << false;
  }

  void closing_with_unsaved_writes_asks() {
    QFETCH(int, choice);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    EditorFixture f;
    Click(f.form->LoadButton);
    WriteEditedWeapon(f);
    const QByteArray old_dat = f.Read("db.dat");
    // The answer has to be in place before close(), which asks its question while it runs.
    f.prompts.close_answer = static_cast<Prompts::CloseChoice>(choice);

    QCOMPARE(f.form->MainWindow->close(), closes);
    QCOMPARE(f.prompts.questions.size(), 1);
    QCOMPARE(f.Read("db.dat") != old_dat, saved);
    // Closing also gives up the loaded data base, while a window that stays must keep it.
    QCOMPARE(f.form->DbLoaded(), !closes);
  }

  void closing_with_unwritten_edits_asks_first() {
    EditorFixture f;
    Click(f.form->LoadButton);
    Open(f, kWeapons, true);
    SelectAllAndType(f.form->NameEdit, "Новое имя");
    // "Отмена", the default: the window stays, the edit with it.
    QVERIFY(!f.form->MainWindow->close());
    QCOMPARE(f.prompts.questions.size(), 1);
    QCOMPARE(f.form->NameEdit->text(), QStringLiteral("Новое имя"));
    // Written, then saved on the way out.
    f.prompts.choices << 0;
    f.prompts.close_answer = Prompts::CloseChoice::kSave;
    QVERIFY(f.form->MainWindow->close());
    // One question from the refused attempt above and two from this one.
    QCOMPARE(f.prompts.questions.size(), 3);
    QVERIFY(f.Read("quest.dat").contains(Cp1251("Новое имя")));
  }

  void closing_without_unsaved_writes_asks_nothing() {
    EditorFixture f;
    Click(f.form->LoadButton);
    QVERIFY(f.form->MainWindow->close());
    QVERIFY(f.prompts.questions.isEmpty());
    QVERIFY(!f.form->DbLoaded());
  }
  // Text put into a box by any means but typing (an assistive tool, a
  // paste through the accessibility bus) is what gets written and saved.
  void text_set_by_a_program_is_saved_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("FieldEdit") << "FieldEdit";
    QTest::newRow("NameEdit") << "NameEdit";
    QTest::newRow("DescriptionMemo") << "DescriptionMemo";
  }

  // setText() and setPlainText() change a box without any key press, and QLineEdit reports such a
  // change with textChanged but not with textEdited. Edits must therefore be noticed from the
  // content of the boxes and not from typing alone.
  void text_set_by_a_program_is_saved() {
    QFETCH(QString, box);
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    Open(f, kWeapons, true);
    const std::uint32_t rec = static_cast<std::uint32_t>(f.form->CurObject().RecIndex);
    const int int_line = FieldOfType(*f.form, kIntValue);
    if (box == "FieldEdit") {
      DoubleClickRow(form.FieldLines, int_line);
      form.FieldEdit->setText("4321");
      PressKey(form.FieldEdit, Qt::Key_Return);
    } else if (box == "NameEdit") {
      form.NameEdit->setText("Имя от программы");
    } else {
      form.DescriptionMemo->setPlainText("Описание от программы");
    }
    Click(form.WriteButton);
    Click(form.SaveButton);
    QCOMPARE(f.prompts.messages.last(), QStringLiteral("Данные сохранены"));

    // The saved files, loaded again.
    TGXObject object;
    QVERIFY(DecodeObject(object, *f.Db().DatImage, f.Db().Recs[rec].Offset, f.Db().Recs[rec].Size)
                .ok());
    // Looked up after the save, since the data base was loaded anew and this is the link it now
    // holds.
    const std::uint32_t link = f.Db().TextLink[rec];
    TGXObject text;
    QVERIFY(DecodeObject(text, *f.Db().QuestImage, f.Db().QuestRecs[link].Offset,
                         f.Db().QuestRecs[link].Size)
                .ok());
    const GameTexts texts = ReadGameTexts(text);
    if (box == "FieldEdit") {
      QCOMPARE(DecodeFixed32(object.Fields[static_cast<std::size_t>(int_line)].Bytes.data()),
               4321u);
    } else if (box == "NameEdit") {
      QCOMPARE(FromCp1251(texts.Name), QStringLiteral("Имя от программы"));
    } else {
      QCOMPARE(FromCp1251(texts.Description), QStringLiteral("Описание от программы"));
    }
  }

  // A value that is not wholly a number of its field's type is stored only
  // when the user agrees to what would be stored; "Исправить", the default,
  // goes back to the edit with nothing changed.
  void number_check_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QString>("stored");
    const int i = kIntValue, fl = kFloatValue;
    // clang-format off
    QTest::newRow("int 42") << i << "42" << false << "42";
    QTest::newRow("int -1") << i << "-1" << false << "-1";
    QTest::newRow("int hex") << i << "0x1F" << false << "0x1F";
    // An integer keeps the number it begins with, here 12. With no leading digits, as in the next
    // two rows, the result is 0.
    QTest::newRow("int 12x") << i << "12x" << true << "12";
    QTest::newRow("int abc") << i << "abc" << true << "0";
    QTest::newRow("int empty") << i << "" << true << "0";
    // 4294967296 is one more than 32 bits can hold, and its low 32 bits are all zero.
    QTest::newRow("int 2^32") << i << "4294967296" << true << "0";
    QTest::newRow("int 1.5") << i << "1.5" << true << "1";
    QTest::newRow("float 2.5") << fl << "2.5" << false << "2.5";
    QTest::newRow("float .5") << fl << ".5" << false << ".5";
    QTest::newRow("float 1E3") << fl << "1E3" << false << "1E3";
    // Only a point separates decimals. Unlike an integer, a float that is not wholly a number
    // becomes 0 and does not keep its beginning.
    QTest::newRow("float comma") << fl << "1,5" << true << "0.00000000";
    QTest::newRow("float 2x") << fl << "2x" << true << "0.00000000";
    QTest::newRow("float Nan") << fl << "Nan" << true << "0.00000000";
    // The largest single-precision value is about 3.4E38, and a greater number is brought down to
    // it. The leading space is part of the text.
    QTest::newRow("float too big") << fl << "1e39" << true << " 3.4E+0038";
    // clang-format on
  }

  void number_check() {
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(bool, asks);
    QFETCH(QString, stored);
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    Open(f, kWeapons, true);
    const int line = FieldOfType(*f.form, static_cast<std::uint32_t>(type));
    const QString old_line = form.Lines->index(line).data().toString();
    // The name and the separator stay when a value changes, so the final line must be this
    // beginning plus the stored text.
    const QString head = old_line.section(": ", 0, 0) + ": ";

    DoubleClickRow(form.FieldLines, line);
    SelectAllAndType(form.FieldEdit, typed);
    PressKey(form.FieldEdit, Qt::Key_Return);  // the default answer: correct it
    if (asks) {
      QCOMPARE(f.prompts.questions.size(), 1);
      const QString what = type == kIntValue ? "не целое число" : "не число";
      QCOMPARE(f.prompts.questions[0],
               QStringLiteral("«%1» — %2. Сохранить %3?").arg(typed, what, stored));
      QCOMPARE(f.prompts.choice_buttons[0], QStringList({"Сохранить", "Исправить"}));
      QVERIFY(form.FieldEdit->isEnabled());
      QCOMPARE(form.FieldEdit->text(), typed);
      QCOMPARE(form.Lines->index(line).data().toString(), old_line);
      // The line list stays locked while the value waits for its correction.
      QVERIFY(!form.FieldLines->isEnabled());
      // Answer 0 is "Сохранить". The value is confirmed a second time and asked about again,
      // because the first answer is not remembered.
      f.prompts.choices << 0;
      PressKey(form.FieldEdit, Qt::Key_Return);
      QCOMPARE(f.prompts.questions.size(), 2);
    } else {
      QVERIFY(f.prompts.questions.isEmpty());
    }
    QVERIFY(!form.FieldEdit->isEnabled());
    QCOMPARE(form.Lines->index(line).data().toString(), head + stored);
  }

  // Changed lines or game texts not yet written, before another object is
  // opened: write them, drop them, or stay.
  void unwritten_edits_are_asked_about_data() {
    QTest::addColumn<int>("choice");
    QTest::newRow("write") << 0;
    QTest::newRow("drop") << 1;
    QTest::newRow("cancel") << 2;
  }

  void unwritten_edits_are_asked_about() {
    QFETCH(int, choice);
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    Open(f, kWeapons, true);
    const std::uint32_t first = static_cast<std::uint32_t>(f.form->CurObject().RecIndex);
    const TRec before = f.Db().Recs[first];
    const int line = FieldOfType(*f.form, kIntValue);
    DoubleClickRow(form.FieldLines, line);
    SelectAllAndType(form.FieldEdit, "77");
    PressKey(form.FieldEdit, Qt::Key_Return);
    const QString edited = form.Lines->index(line).data().toString();

    // Queued before the double click, during which the question is asked.
    f.prompts.choices << choice;
    const std::uint32_t other = FindObject(f.Db(), kSounds, false);
    DoubleClickRow(form.EntryList, RowOfRecord(form, other));
    QCOMPARE(f.prompts.questions.size(), 1);
    QCOMPARE(f.prompts.choice_buttons[0], QStringList({"Записать", "Не записывать", "Отмена"}));
    // A write puts the record at a new offset, so a changed Offset tells that the object was
    // written.
    const bool written = f.Db().Recs[first].Offset != before.Offset;
    QCOMPARE(written, choice == 0);
    QCOMPARE(form.SaveButton->isEnabled(), choice == 0);
    if (choice == 2) {
      QCOMPARE(f.form->CurObject().RecIndex, static_cast<std::int32_t>(first));
      QCOMPARE(form.Lines->index(line).data().toString(), edited);
      QVERIFY(form.WriteButton->isEnabled());
    } else {
      QCOMPARE(f.form->CurObject().RecIndex, static_cast<std::int32_t>(other));
    }
    if (choice == 0) {
      TGXObject object;
      QVERIFY(
          DecodeObject(object, *f.Db().DatImage, f.Db().Recs[first].Offset, f.Db().Recs[first].Size)
              .ok());
      QCOMPARE(DecodeFixed32(object.Fields[static_cast<std::size_t>(line)].Bytes.data()), 77u);
    }

    // An object shown and left as it was asks nothing.
    if (choice == 2) return;
    f.prompts.questions.clear();
    Open(f, kWeapons, true);
    Open(f, kSounds, false);
    QVERIFY(f.prompts.questions.isEmpty());
  }

  // Another program saved the files after the window loaded them: the save
  // asks whether to overwrite them, load them, or cancel ("Отмена", the
  // default).
  void outside_change_before_a_save_data() {
    QTest::addColumn<int>("choice");
    QTest::newRow("overwrite") << 0;
    QTest::newRow("load new") << 1;
    QTest::newRow("cancel") << 2;
  }

  void outside_change_before_a_save() {
    QFETCH(int, choice);
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    WriteEditedWeapon(f);
    f.prompts.messages.clear();

    // The other program renames object 0 and saves.
    const std::string outside_name = ToCp1251("Чужое имя").value();
    {
      // Plays the other program with a file system and data base of its own. The window learns of
      // the change only from the files, when it saves.
      PosixFileSystem files(QFile::encodeName(f.dir.path()).toStdString());
      DataBase other(files);
      QVERIFY(!LoadDataBase(other, ""));
      // Clears the old name first, so that no remains of a longer one follow the new name.
      std::fill(std::begin(other.Recs[0].Name), std::end(other.Recs[0].Name), 0);
      std::memcpy(other.Recs[0].Name.data(), outside_name.data(), outside_name.size());
      QVERIFY(SaveDataBase(other, "").ok());
    }
    const std::map<QString, QByteArray> outside = f.DataBaseFiles();

    f.prompts.choices << choice;
    Click(form.SaveButton);
    QCOMPARE(f.prompts.questions.size(), 1);
    QCOMPARE(f.prompts.choice_buttons[0],
             QStringList({"Перезаписать", "Загрузить новые", "Отмена"}));
    // Shows whose data base the window holds after the answer: object 0 has the outside name only
    // if the new files were loaded.
    const std::string name0(NameText(f.Db().Recs[0].Name));
    switch (choice) {
      case 0:  // the window's data base is saved: the outside rename is gone
        QCOMPARE(f.prompts.messages, QStringList{"Данные сохранены"});
        QVERIFY(f.DataBaseFiles() != outside);
        QVERIFY(name0 != outside_name);
        break;
      case 1:  // the files are untouched and shown; the window's writes are gone
        QCOMPARE(f.prompts.messages, QStringList{"Данные загружены"});
        QVERIFY(f.DataBaseFiles() == outside);
        QCOMPARE(name0, outside_name);
        QVERIFY(!form.SaveButton->isEnabled());
        break;
      default:  // nothing changes, and the writes can still be saved
        QVERIFY(f.prompts.messages.isEmpty());
        QVERIFY(f.DataBaseFiles() == outside);
        QVERIFY(form.SaveButton->isEnabled());
        QVERIFY(form.Entries->rowCount() > 0);
        break;
    }

    // After the window's own save (or load) the files are its own again: the
    // next save asks nothing.
    if (choice != 2) {
      f.prompts.questions.clear();
      WriteEditedWeapon(f);
      Click(form.SaveButton);
      QVERIFY(f.prompts.questions.isEmpty());
      QCOMPARE(f.prompts.messages.last(), QStringLiteral("Данные сохранены"));
    }
  }

  // The core's reasons are UTF-8 even where they quote a Windows-1251 name
  // of the data base, and the message box shows that name as it reads.
  void failure_quoting_a_name_shows_it_in_cyrillic() {
    EditorFixture f;
    TRec rec;
    rec.Kind = 9;
    const char laser[] = "\xCB\xE0\xE7\xE5\xF0";  // "Лазер"
    std::memcpy(rec.Name.data(), laser, 5);
    rec.Offset = 0xFFFFFF00u;  // past the end of db.dat
    rec.Size = 1;
    // An index of a single record: four bytes of count, then the record. The name is intact and
    // the offset lies past the end of db.dat, so the load has to refuse it and quotes the name in
    // doing so.
    QByteArray index(4 + kRecSize, '\0');
    EncodeFixed32(reinterpret_cast<std::uint8_t*>(index.data()), 1);
    EncodeRec(rec, reinterpret_cast<std::uint8_t*>(index.data()) + 4);
    f.Write("db.ind", index);

    Click(f.form->LoadButton);
    QCOMPARE(f.prompts.messages.size(), 1);
    QVERIFY2(f.prompts.messages[0].contains(QStringLiteral("record 0 \"Лазер\" names bytes")),
             qPrintable(f.prompts.messages[0]));
  }

  // A value typed into FieldEdit and not confirmed with Enter counts as an
  // edit: a save, another object and closing ask about it, and "Записать"
  // confirms it and writes it.
  void an_unconfirmed_value_is_asked_about_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("choice");
    // Four steps with three answers each make twelve rows.
    for (const char* step : {"save", "other object", "load", "close"}) {
      QTest::addRow("%s, write", step) << step << 0;
      QTest::addRow("%s, drop", step) << step << 1;
      QTest::addRow("%s, cancel", step) << step << 2;
    }
  }

  void an_unconfirmed_value_is_asked_about() {
    QFETCH(QString, step);
    QFETCH(int, choice);
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    Open(f, kWeapons, true);
    const std::uint32_t rec = static_cast<std::uint32_t>(form.CurObject().RecIndex);
    const int line = FieldOfType(form, kIntValue);
    const std::uint32_t before = StoredInt(f.Db(), rec, line);
    // Written once, so that there is something to save.
    Click(form.WriteButton);
    DoubleClickRow(form.FieldLines, line);
    SelectAllAndType(form.FieldEdit, "4242");
    QVERIFY(HasUnwrittenEdits(form));

    f.prompts.choices << choice;
    f.prompts.close_answer = Prompts::CloseChoice::kSave;
    const std::uint32_t other = FindObject(f.Db(), kSounds, false);
    bool closed = false;
    if (step == "save") {
      Click(form.SaveButton);
    } else if (step == "other object") {
      DoubleClickRow(form.EntryList, RowOfRecord(form, other));
    } else if (step == "load") {
      // Called directly because LoadButton is disabled while a data base is loaded, and a click on
      // it would do nothing.
      LoadClick(form);
    } else {
      closed = form.MainWindow->close();
    }
    QVERIFY(!f.prompts.questions.isEmpty());
    // Only the first question is compared, since closing goes on to ask about saving.
    QCOMPARE(f.prompts.questions[0],
             QStringLiteral("Изменения объекта не записаны в БД и пропадут. Записать их?"));
    QCOMPARE(f.prompts.choice_buttons[0], QStringList({"Записать", "Не записывать", "Отмена"}));
    if (choice == 2) {
      // Nothing happened, and the value waits in its box.
      QVERIFY(!closed);
      QVERIFY(form.FieldEdit->isEnabled());
      QCOMPARE(form.FieldEdit->text(), QStringLiteral("4242"));
      QCOMPARE(form.CurObject().RecIndex, static_cast<std::int32_t>(rec));
      // Reads the files themselves, to show that a cancelled step has saved nothing, not even the
      // earlier write.
      QCOMPARE(IntOnDisk(f, rec, line), before);
      QVERIFY(form.SaveButton->isEnabled());
      return;
    }
    const std::uint32_t expected = choice == 0 ? 4242u : before;
    if (step == "load") {
      // Loaded anew from the files, which a write in memory did not reach.
      QCOMPARE(f.prompts.messages.last(), QStringLiteral("Данные загружены"));
      QVERIFY(!form.SaveButton->isEnabled());
      // The old number is expected for "Записать" too: the write went into memory, and the load
      // then replaced the memory with the files.
      QCOMPARE(StoredInt(f.Db(), rec, line), before);
    } else if (step == "other object") {
      QCOMPARE(form.CurObject().RecIndex, static_cast<std::int32_t>(other));
      QCOMPARE(StoredInt(f.Db(), rec, line), expected);
    } else {
      // Both the save and the close, which is answered with kSave, carry the result to disk.
      QCOMPARE(IntOnDisk(f, rec, line), expected);
      QCOMPARE(closed, step == "close");
    }
    QVERIFY(!form.FieldEdit->isEnabled());
  }

  // After a save the window is where the user left it: the category, the
  // search or find filter, the list's current row and the shown object,
  // with the game texts of that object.
  void the_place_is_kept_after_a_save_data() {
    QTest::addColumn<int>("filter");
    QTest::newRow("category") << int(kByCategory);
    QTest::newRow("search") << int(kBySearch);
    QTest::newRow("find by value") << int(kByValue);
  }

  void the_place_is_kept_after_a_save() {
    QFETCH(int, filter);
    EditorFixture f(300);
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const std::uint32_t rec = FindObject(f.Db(), kWeapons, true);
    Narrow(f, static_cast<Filter>(filter), rec);
    DoubleClickRow(form.EntryList, RowOfRecord(form, rec));
    const int line = FieldOfType(form, kIntValue);
    DoubleClickRow(form.FieldLines, line);
    SelectAllAndType(form.FieldEdit, "5150");
    PressKey(form.FieldEdit, Qt::Key_Return);
    SelectAllAndType(form.NameEdit, QStringLiteral("Имя после сохранения"));
    Click(form.WriteButton);
    // The current row moves on to another listed object; the shown one stays.
    const std::vector<std::uint32_t> rows = Listed(form);
    QVERIFY(rows.size() >= 2);
    // Picks the last row, or the first if the last one is the shown object. With at least two rows
    // this always differs from the shown record: of the rows 4 and 9 it takes row 1 for record 4
    // and row 0 for record 9.
    const int current = rows.back() == rec ? 0 : static_cast<int>(rows.size()) - 1;
    // Moves the current row without opening it, so the current row and the shown object are two
    // places that the save must keep apart.
    form.EntryList->setCurrentIndex(form.Entries->index(current));
    const std::uint32_t current_rec = rows[static_cast<std::size_t>(current)];
    const QString category = form.CategoryCombo->currentText();
    const QString search = form.SearchEdit->text();

    Click(form.SaveButton);
    QCOMPARE(f.prompts.messages.last(), QStringLiteral("Данные сохранены"));
    QCOMPARE(form.CategoryCombo->currentText(), category);
    QCOMPARE(form.SearchEdit->text(), search);
    QVERIFY(Listed(form) == rows);
    QCOMPARE(CurrentRow(form), current_rec);
    QCOMPARE(form.CurObject().RecIndex, static_cast<std::int32_t>(rec));
    QCOMPARE(form.Lines->Count(), form.CurObject().Count());
    QVERIFY(form.Lines->Line(line).ends_with(": 5150"));
    QCOMPARE(form.NameEdit->text(), QStringLiteral("Имя после сохранения"));
    QCOMPARE(IntOnDisk(f, rec, line), 5150u);
    QVERIFY(!form.WriteButton->isEnabled());
    QVERIFY(!form.SaveButton->isEnabled());
    // The lines show what was saved, so writing them again changes nothing.
    DoubleClickRow(form.EntryList, RowOfRecord(form, rec));
    Click(form.WriteButton);
    QCOMPARE(StoredInt(f.Db(), rec, line), 5150u);
  }

  // A restore while a data base is loaded reads the restored files and keeps
  // the place too; the shown object is shown as the rollback has it.
  void the_place_is_kept_after_a_restore() {
    EditorFixture f(300);
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const std::uint32_t rec = FindObject(f.Db(), kWeapons, true);
    Narrow(f, kBySearch, rec);
    DoubleClickRow(form.EntryList, RowOfRecord(form, rec));
    const QString name = form.NameEdit->text();
    const std::vector<std::uint32_t> rows = Listed(form);
    // Answer 0 lets the restore go ahead.
    f.prompts.choices << 0;
    Click(form.RestoreLastButton);
    QVERIFY(f.prompts.messages.last().startsWith("Данные восстановлены с отката "));
    QVERIFY(Listed(form) == rows);
    QCOMPARE(CurrentRow(form), rec);
    QCOMPARE(form.CurObject().RecIndex, static_cast<std::int32_t>(rec));
    QCOMPARE(form.NameEdit->text(), name);
    QVERIFY(form.WriteButton->isEnabled());
  }

  // A change made through the session by another view shows in the window at
  // once, with the enabled states as if it had been made here.
  void a_change_by_another_view_shows_at_once() {
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    Open(f, kWeapons, true);
    const std::uint32_t rec = static_cast<std::uint32_t>(form.CurObject().RecIndex);
    const int line = FieldOfType(form, kIntValue);
    const int rows = form.Entries->rowCount();

    // The draft stands for the other view: it is read from the session, changed and written there,
    // without touching the window's widgets.
    ObjectDraft draft;
    QVERIFY(form.Session.Show(rec, &draft).ok());
    QVERIFY(SetLineValue(draft, f.Db().FieldList, static_cast<std::size_t>(line), "8080").ok());
    SessionChange change;
    QVERIFY(form.Session.Write(draft, &change).ok());
    // The window hears of the write through the notifier, so Tell() has to follow a successful
    // Write() with the change that Write() filled in.
    form.Notifier->Tell(change);
    QVERIFY(form.Lines->Line(line).ends_with(": 8080"));
    QVERIFY(form.SaveButton->isEnabled());
    QVERIFY(!form.WriteButton->isEnabled());

    // Edits of the user's are kept where the other view left the line as it
    // was, and can still be written.
    Open(f, kWeapons, true);
    const int text_line = FieldOfType(form, kTextValue);
    DoubleClickRow(form.FieldLines, text_line);
    SelectAllAndType(form.FieldEdit, "Своё");
    PressKey(form.FieldEdit, Qt::Key_Return);
    // Read again from the session, so this draft holds the stored text line and not the user's
    // "Своё", which has not been written yet. The window then has to merge: the number from the
    // other view, the text from the user.
    QVERIFY(form.Session.Show(rec, &draft).ok());
    QVERIFY(SetLineValue(draft, f.Db().FieldList, static_cast<std::size_t>(line), "9090").ok());
    QVERIFY(form.Session.Write(draft, &change).ok());
    form.Notifier->Tell(change);
    QVERIFY(form.Lines->Line(line).ends_with(": 9090"));
    QCOMPARE(form.Lines->index(text_line).data().toString().section(": ", 1),
             QStringLiteral("Своё"));
    QVERIFY(form.WriteButton->isEnabled());
    // The write must store the merged object. One made from the lines as they were before the
    // other view's change would put 8080 back.
    Click(form.WriteButton);
    QVERIFY(form.Session.Show(rec, &draft).ok());
    QVERIFY(draft.Lines[static_cast<std::size_t>(line)].ends_with(": 9090"));
    QCOMPARE(FromCp1251(draft.Lines[static_cast<std::size_t>(text_line)]).section(": ", 1),
             QStringLiteral("Своё"));

    SessionChange copied;
    QVERIFY(form.Session
                .Copy(rec, ToCp1251(QStringLiteral("Копия другого окна")).value(), std::nullopt,
                      &copied)
                .ok());
    form.Notifier->Tell(copied);
    // The copy is added at the end, so its row number equals the earlier row count: with 40 rows
    // before, it is row 40.
    QCOMPARE(form.Entries->rowCount(), rows + 1);
    QCOMPARE(form.Entries->index(rows).data().toString(), QStringLiteral("Копия другого окна"));
  }
};

}  // namespace dbe::testing

// Creates the QApplication that the widgets need before any test runs.
QTEST_MAIN(dbe::testing::EditorCommandsTest)
#include "editor_commands_test.moc"
