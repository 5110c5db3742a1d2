// Find by value from the window: the dialog lists the objects of the chosen
// category that meet the condition, says how many, tells a condition it
// cannot look for, and a reset lists the category again.
#include "ui/value_search.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "catalogue/category_table.h"
#include "catalogue/entry_filters.h"
#include "catalogue/field_conditions.h"
#include "catalogue/value_forms.h"
#include "db/field_list.h"
#include "editor_fixture.h"
#include "platform/coding.h"
#include "ui/cp1251_text.h"
#include "ui/editor_commands.h"
#include "ui/entry_list_model.h"

namespace dbe::testing {
namespace {

constexpr std::uint32_t kWeapons = 9;

// Triggers the list's action by its exact caption, then looks the dialog up by object name among
// the main window's children. Returns null when there is no such dialog or it is not visible, so
// callers check the result before using it.
ValueSearchDialog* OpenDialog(EditorForm& form) {
  for (QAction* action : form.EntryList->actions()) {
    if (action->text() == QStringLiteral("Найти по значению…")) action->trigger();
  }
  auto* dialog = form.MainWindow->findChild<QDialog*>(QStringLiteral("ValueSearchDialog"));
  return dialog != nullptr && dialog->isVisible() ? static_cast<ValueSearchDialog*>(dialog)
                                                  : nullptr;
}

// The rows the list shows, as record numbers.
std::vector<std::uint32_t> ListedRecords(const EditorForm& form) {
  // Only the first rowCount() entries of ViewIndex belong to the rows on show, so the rest of it
  // is left out. Entry i is the record number behind row i.
  return std::vector<std::uint32_t>(form.ViewIndex.begin(),
                                    form.ViewIndex.begin() + form.Entries->rowCount());
}

}  // namespace

class ValueSearchTest : public QObject {
  Q_OBJECT

 private slots:
  // category_row is used twice: as the row of the category box and as the index into
  // CategoryTable. The two must therefore keep the same order.
  void finds_by_value_data() {
    QTest::addColumn<int>("value_type");
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("category_row");
    QTest::newRow("integer = among all") << int(kIntValue) << "=" << 0;
    QTest::newRow("integer >= among weapons") << int(kIntValue) << ">=" << 1;
    QTest::newRow("float < among all") << int(kFloatValue) << "<" << 0;
    QTest::newRow("text ~ among weapons") << int(kTextValue) << "~" << 1;
    QTest::newRow("text != among all") << int(kTextValue) << "!=" << 0;
  }
  // Takes a value from a real weapon, looks for it through the dialog, then works out the expected
  // records by testing each one with RecordMeets. Both sides get the same name, operator and value
  // text.
  void finds_by_value() {
    QFETCH(int, value_type);
    QFETCH(QString, op);
    QFETCH(int, category_row);
    EditorFixture f(300);
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    form.CategoryCombo->setCurrentIndex(category_row);
    // The value of a field of a weapon, so that some objects have it.
    const std::uint32_t weapon = FindObject(f.Db(), kWeapons, true);
    // Recs is indexed with this number next, so kNoRecord has to be ruled out here.
    QVERIFY(weapon != kNoRecord);
    TGXObject object;
    QVERIFY(
        DecodeObject(object, *f.Db().DatImage, f.Db().Recs[weapon].Offset, f.Db().Recs[weapon].Size)
            .ok());
    // Points into object.Fields, so object must stay alive and unchanged while field is in use.
    const TData* field = nullptr;
    for (const TData& candidate : object.Fields) {
      const TFieldDesc* desc = FindFieldDesc(f.Db().FieldList, candidate.Id);
      // A field whose id the dictionary does not describe is passed over, and the first one of the
      // wanted type is taken.
      if (desc != nullptr && desc->ValueType == static_cast<std::uint32_t>(value_type)) {
        field = &candidate;
        break;
      }
    }
    QVERIFY(field != nullptr);
    const std::string name(NameText(f.Db().FieldList.Items[field->Id].Name));
    const std::string value = LineValueText(FieldLine(*field, f.Db().FieldList));

    ValueSearchDialog* dialog = OpenDialog(form);
    QVERIFY(dialog != nullptr);
    dialog->FieldCombo->setCurrentText(FromCp1251(name));
    // A combo box that is not editable keeps its old choice when no item has the text, so the
    // choice is read back before the search relies on it.
    QCOMPARE(dialog->FieldCombo->currentText(), FromCp1251(name));
    dialog->OperatorCombo->setCurrentText(op);
    SelectAllAndType(dialog->ValueEdit, FromCp1251(value));
    Click(dialog->FindButton);

    FieldCondition condition;
    // The result of CompareOpNamed is dereferenced at once, so each operator in the data rows must
    // be one that it knows.
    QVERIFY(MakeFieldCondition(name, *CompareOpNamed(op.toStdString()), value, f.Db().FieldList,
                               &condition)
                .ok());
    const std::uint32_t code = CategoryTable[static_cast<std::size_t>(category_row)].Code;
    std::vector<std::uint32_t> expected;
    for (std::uint32_t i = 0; i < f.Db().RecCount(); ++i) {
      // With kAllCategories the kind is not looked at. With any other code a record must be of
      // that kind and also meet the condition. Records are added in rising order, and the
      // comparison below checks that order too.
      if ((code == kAllCategories || f.Db().Recs[i].Kind == code) &&
          RecordMeets(*f.Db().DatImage, f.Db().Recs[i], condition, f.Db().FieldList)) {
        expected.push_back(i);
      }
    }
    // Two empty lists would compare equal and prove nothing. For "<" and "!=" the weapon that gave
    // the value does not match itself, so the generated data must hold another object that does.
    QVERIFY(!expected.empty());
    QCOMPARE(ListedRecords(form), expected);
    QCOMPARE(dialog->ResultLabel->text(),
             QStringLiteral("Найдено объектов: %1").arg(expected.size()));

    // Clearing drops the condition but keeps the category: the row count must again be that of the
    // category chosen at the start.
    Click(dialog->ClearButton);
    QCOMPARE(form.Entries->rowCount(), int(FilterByCategory(f.Db(), code)));
    QVERIFY(dialog->ResultLabel->text().isEmpty());
  }

  // A dictionary name with spaces around it and operator characters in it is
  // looked for as it stands.
  void finds_by_any_field_name() {
    EditorFixture f(300);
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const std::uint32_t weapon = FindObject(f.Db(), kWeapons, true);
    QVERIFY(weapon != kNoRecord);
    TGXObject object;
    QVERIFY(
        DecodeObject(object, *f.Db().DatImage, f.Db().Recs[weapon].Offset, f.Db().Recs[weapon].Size)
            .ok());
    // kNoRecord stands for "no integer field found yet" and is checked after the loop.
    std::uint32_t id = kNoRecord;
    std::string value;
    for (const TData& candidate : object.Fields) {
      const TFieldDesc* desc = FindFieldDesc(f.Db().FieldList, candidate.Id);
      if (desc != nullptr && desc->ValueType == kIntValue) {
        id = candidate.Id;
        value = LineValueText(FieldLine(candidate, f.Db().FieldList));
        break;
      }
    }
    QVERIFY(id != kNoRecord);
    // The dictionary names that field anew, in its file.
    const std::string renamed = " a<b = c ";
    QByteArray dictionary = f.Read(QStringLiteral("db.tab"));
    const std::uint32_t leading =
        DecodeFixed32(reinterpret_cast<const std::uint8_t*>(dictionary.constData()));
    // The name's place in the file: 8 bytes, then the leading entries, then one description for
    // each lower id, then 8 bytes into this field's own description. With 2 leading entries and id
    // 3 that is 8 + 2 * kLeadingEntrySize + 3 * kFieldDescSize + 8. Widening to qsizetype first
    // keeps the products out of 32-bit arithmetic.
    const qsizetype at =
        8 + qsizetype{leading} * kLeadingEntrySize + qsizetype{id} * kFieldDescSize + 8;
    QVERIFY(at + qsizetype{kNameSize} <= dictionary.size());
    QByteArray name(renamed.data(), qsizetype(renamed.size()));
    // The 9 characters are filled up with zero bytes to kNameSize, so the replacement is as long
    // as what it replaces. Nothing after it moves, and no tail of the old name remains.
    name.resize(kNameSize, '\0');
    dictionary.replace(at, kNameSize, name);
    f.Write(QStringLiteral("db.tab"), dictionary);
    // The new name is only in the file until the data base is read again. The id and value found
    // before stay valid, since only the name bytes changed.
    QVERIFY(ReloadDataBase(form).ok());
    QCOMPARE(std::string(NameText(f.Db().FieldList.Items[id].Name)), renamed);

    ValueSearchDialog* dialog = OpenDialog(form);
    QVERIFY(dialog != nullptr);
    dialog->FieldCombo->setCurrentText(FromCp1251(renamed));
    QCOMPARE(dialog->FieldCombo->currentText(), FromCp1251(renamed));
    dialog->OperatorCombo->setCurrentText(QStringLiteral("="));
    SelectAllAndType(dialog->ValueEdit, FromCp1251(value));
    Click(dialog->FindButton);

    // Here the expected records are found without a FieldCondition, by comparing field ids and
    // value texts directly, so the odd name plays no part in it. No kind is tested because no
    // category was chosen.
    std::vector<std::uint32_t> expected;
    for (std::uint32_t i = 0; i < f.Db().RecCount(); ++i) {
      TGXObject candidate;
      QVERIFY(DecodeObject(candidate, *f.Db().DatImage, f.Db().Recs[i].Offset, f.Db().Recs[i].Size)
                  .ok());
      for (const TData& field : candidate.Fields) {
        if (field.Id == id && LineValueText(FieldLine(field, f.Db().FieldList)) == value) {
          expected.push_back(i);
          // A record that holds the field twice with this value is still listed once.
          break;
        }
      }
    }
    QVERIFY(!expected.empty());
    QCOMPARE(ListedRecords(form), expected);
    QCOMPARE(dialog->ResultLabel->text(),
             QStringLiteral("Найдено объектов: %1").arg(expected.size()));
  }

  // A condition the core cannot look for is told and leaves the list alone.
  void bad_conditions_change_nothing_data() {
    // Each row fails for its own reason: an operator that does not suit the type, a value that is
    // not a number, or characters that code page 1251 lacks.
    QTest::addColumn<int>("value_type");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::newRow("~ on integers") << int(kIntValue) << "~"
                                   << "1";
    QTest::newRow("a word for an integer") << int(kIntValue) << "="
                                           << "много";
    QTest::newRow("< on texts") << int(kTextValue) << "<"
                                << "a";
    QTest::newRow("not in the code page") << int(kTextValue) << "="
                                          << "名前";
  }
  void bad_conditions_change_nothing() {
    QFETCH(int, value_type);
    QFETCH(QString, op);
    QFETCH(QString, value);
    EditorFixture f;
    EditorForm& form = *f.form;
    Click(form.LoadButton);
    const std::vector<std::uint32_t> before = ListedRecords(form);
    ValueSearchDialog* dialog = OpenDialog(form);
    QVERIFY(dialog != nullptr);
    // The position in Items is the field id. Any field of the type will do, even one that no
    // object holds, since the condition is to be refused whatever the data.
    for (std::uint32_t id = 0; id < f.Db().FieldList.Items.size(); ++id) {
      if (f.Db().FieldList.Items[id].ValueType == static_cast<std::uint32_t>(value_type)) {
        dialog->FieldCombo->setCurrentText(
            FromCp1251(std::string(NameText(f.Db().FieldList.Items[id].Name))));
        break;
      }
    }
    dialog->OperatorCombo->setCurrentText(op);
    SelectAllAndType(dialog->ValueEdit, value);
    Click(dialog->FindButton);
    // Only the first line of the message is fixed; the reason after the line break may differ from
    // row to row. The whole label is printed if the check fails.
    QVERIFY2(dialog->ResultLabel->text().startsWith(QStringLiteral("Поиск не выполнен.\n")),
             qPrintable(dialog->ResultLabel->text()));
    QCOMPARE(ListedRecords(form), before);
  }
};

}  // namespace dbe::testing

QTEST_MAIN(dbe::testing::ValueSearchTest)
#include "value_search_test.moc"
