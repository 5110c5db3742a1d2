// The table's model on a small data base built here: which columns exist,
// what each cell shows and whether it may be edited, and the sort.
#include "ui/table_model.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QTest>
#include <bit>

#include "db/database.h"
#include "platform/posix_file_system.h"
#include "testing/db_bytes.h"

namespace dbe {
namespace {

using testing::Bytes;
using testing::FieldBytes;
using testing::MakeRec;
using testing::RecordBytes;
using testing::Text;
using testing::U32;

Bytes F32(float value) { return U32(std::bit_cast<std::uint32_t>(value)); }

TFieldDesc Desc(const std::string& name, std::uint32_t type) {
  TFieldDesc desc;
  for (std::size_t i = 0; i < name.size() && i < kNameSize; ++i) {
    desc.Name[i] = static_cast<std::uint8_t>(name[i]);
  }
  desc.ValueType = type;
  return desc;
}

// Windows-1251 names of the dictionary.
const std::string kDamage = "\xD3\xF0\xEE\xED";            // Урон
const std::string kPrice = "\xD6\xE5\xED\xE0";             // Цена
const std::string kNote = "\xC7\xE0\xEC\xE5\xF2\xEA\xE0";  // Заметка

// A data base of the given object records (all weapons), the dictionary
//   0 Урон int, 1 Цена float, 2 Заметка text, 3 Урон int again,
//   4 "Unused" int (no object holds it), 5 "Odd" of a type without a form,
// and text records for the objects that `texts` gives one.
struct SmallDb {
  SmallDb(const std::vector<Bytes>& records, const std::vector<std::optional<Bytes>>& texts)
      : db(fs) {
    db.FieldList.Items = {Desc(kDamage, kIntValue),  Desc(kPrice, kFloatValue),
                          Desc(kNote, kTextValue),   Desc(kDamage, kIntValue),
                          Desc("Unused", kIntValue), Desc("Odd", 7)};
    Bytes dat;
    Bytes quest;
    for (std::size_t i = 0; i < records.size(); ++i) {
      const std::string name = "obj" + std::to_string(i);
      db.Recs.push_back(MakeRec(9, name, static_cast<std::uint32_t>(dat.size()),
                                static_cast<std::uint32_t>(records[i].size())));
      dat.insert(dat.end(), records[i].begin(), records[i].end());
      std::uint32_t link = kNoRecord;
      if (i < texts.size() && texts[i]) {
        link = db.QuestCount();
        db.QuestRecs.push_back(MakeRec(9, name, static_cast<std::uint32_t>(quest.size()),
                                       static_cast<std::uint32_t>(texts[i]->size())));
        quest.insert(quest.end(), texts[i]->begin(), texts[i]->end());
      }
      db.TextLink.push_back(link);
      db.ViewIndex.push_back(static_cast<std::uint32_t>(i));
    }
    db.DatImage = testing::ImageOf(dat);
    db.QuestImage = testing::ImageOf(quest);
    db.DbLoaded = true;
  }

  // Points record `rec` at a new record appended to db.dat, as a write does.
  void Rewrite(std::uint32_t rec, const Bytes& record) {
    db.Recs[rec].Offset = static_cast<std::uint32_t>(db.DatImage->Size());
    db.Recs[rec].Size = static_cast<std::uint32_t>(record.size());
    db.DatImage->Seek(0, MemoryImage::Origin::kEnd);
    db.DatImage->Write(record.data(), record.size());
  }

  PosixFileSystem fs;
  DataBase db;
};

// The first n rows of the list.
std::span<const std::uint32_t> Listed(const DataBase& db, std::size_t n) {
  return std::span(db.ViewIndex).first(n);
}

QStringList Headers(const TableModel& model) {
  QStringList headers;
  for (int c = 0; c < model.columnCount(); ++c) {
    headers << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  return headers;
}

int ColumnNamed(const TableModel& model, const QString& title) {
  return static_cast<int>(Headers(model).indexOf(title));
}

QList<std::uint32_t> Records(const TableModel& model) {
  QList<std::uint32_t> records;
  for (int r = 0; r < model.rowCount(); ++r) records << model.RecordAt(r);
  return records;
}

}  // namespace

class TableModelTest : public QObject {
  Q_OBJECT

 private slots:
  void columns_and_cells() {
    SmallDb small(
        {
            RecordBytes({{1, U32(12)}, {2, F32(1.5f)}, {3, Text("abc")}}),
            // Урон on two lines (two Ids of that name), an Id the dictionary lacks.
            RecordBytes({{4, U32(5)}, {1, U32(4294967295u)}, {41, Bytes{0xAB}}}),
            // No Урон; a field of a type without a value form; a short integer.
            RecordBytes({{6, Bytes{1, 2}}, {2, Bytes{7}}}),
        },
        {RecordBytes({{2, Text("Laser")}, {3, Text("Hot")}}), std::nullopt, std::nullopt});
    // The list's order, not the index's.
    small.db.ViewIndex = {2, 0, 1};
    TableModel model([&small] { return &small.db; });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.ShowRows(Listed(small.db, 3));

    QCOMPARE(Headers(model), (QStringList{"Запись", "Имя", "Игровое имя", "Игровое описание",
                                          "Урон", "Цена", "Заметка", "Odd", "#40"}));
    QCOMPARE(Records(model), (QList<std::uint32_t>{2, 0, 1}));
    const int damage = ColumnNamed(model, "Урон");
    const int price = ColumnNamed(model, "Цена");
    auto cell = [&model](int row, int column) {
      return model.data(model.index(row, column), Qt::DisplayRole).toString();
    };
    auto editable = [&model](int row, int column) {
      return model.flags(model.index(row, column)).testFlag(Qt::ItemIsEditable);
    };
    QCOMPARE(cell(1, 0), QStringLiteral("0"));
    QCOMPARE(cell(1, 1), QStringLiteral("obj0"));
    QCOMPARE(cell(1, 2), QStringLiteral("Laser"));
    QCOMPARE(cell(1, 3), QStringLiteral("Hot"));
    QCOMPARE(cell(1, damage), QStringLiteral("12"));
    QCOMPARE(cell(1, price), QStringLiteral("1.50000000"));
    QCOMPARE(cell(1, ColumnNamed(model, "Заметка")), QStringLiteral("abc"));
    QCOMPARE(cell(2, damage), QStringLiteral("5 | 4294967295"));
    QCOMPARE(cell(2, ColumnNamed(model, "#40")), QStringLiteral("<hex> AB"));
    QCOMPARE(cell(0, damage), QString());
    QCOMPARE(cell(0, price), QStringLiteral("<hex> 07"));
    QCOMPARE(cell(0, ColumnNamed(model, "Odd")), QStringLiteral("<hex> 01 02"));
    QCOMPARE(cell(0, 2), QString());

    // What may be typed into: one line of a name with a value form, and game
    // texts of a text record that holds them.
    QVERIFY(editable(1, damage));
    QVERIFY(editable(1, price));
    QVERIFY(editable(1, 2));
    QVERIFY(!editable(1, 0));
    QVERIFY(!editable(1, 1));
    QVERIFY(!editable(2, damage));  // several lines
    QVERIFY(!editable(0, damage));  // no line
    QVERIFY(!editable(0, price));   // shown as bytes
    QVERIFY(!editable(0, 2));       // no text record
    QVERIFY(!editable(2, ColumnNamed(model, "#40")));
    const QString several = model.data(model.index(2, damage), Qt::ToolTipRole).toString();
    QVERIFY2(several.contains("главном окне") && several.contains("Урон#K"), qPrintable(several));
    QCOMPARE(model.data(model.index(0, 2), Qt::ToolTipRole).toString(),
             QStringLiteral("Нет игрового имени"));

    const TableModel::CellTarget target = model.Target(1, price);
    QCOMPARE(target.Record, 0u);
    QCOMPARE(target.Line, std::size_t{1});
    QCOMPARE(target.ValueType, std::uint32_t{kFloatValue});

    // Without any text record there are no game-text columns.
    small.db.TextLink = {kNoRecord, kNoRecord, kNoRecord};
    model.ShowRows(Listed(small.db, 3));
    QCOMPARE(Headers(model).mid(0, 3), (QStringList{"Запись", "Имя", "Урон"}));
    // Fewer rows than ViewIndex, and more than it holds.
    model.ShowRows(Listed(small.db, 1));
    QCOMPARE(Records(model), (QList<std::uint32_t>{2}));
    QVERIFY(ColumnNamed(model, "Заметка") < 0);
    // Records the index does not hold have no row.
    const std::uint32_t records[] = {1, 7, 0, kNoRecord};
    model.ShowRows(records);
    QCOMPARE(Records(model), (QList<std::uint32_t>{1, 0}));
  }

  void numbers_sort_by_value_both_ways() {
    // Урон: 10, 9, 100, none, 9 again, then a float column with negatives.
    SmallDb small(
        {
            RecordBytes({{1, U32(10)}, {2, F32(-2.5f)}, {3, Text("b")}}),
            RecordBytes({{1, U32(9)}, {2, F32(0.25f)}, {3, Text("\xE0")}}),  // а
            RecordBytes({{1, U32(100)}, {2, F32(-30.0f)}, {3, Text("B")}}),
            RecordBytes({{2, F32(7.0f)}}),
            RecordBytes({{1, U32(9)}, {3, Text("a")}}),
        },
        {});
    TableModel model([&small] { return &small.db; });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.ShowRows(Listed(small.db, 5));
    const int damage = ColumnNamed(model, "Урон");
    const int price = ColumnNamed(model, "Цена");
    const int note = ColumnNamed(model, "Заметка");

    const QPersistentModelIndex current = model.index(2, damage);  // record 2
    model.sort(damage, Qt::AscendingOrder);
    // Equal values in record order; the object without the field last.
    QCOMPARE(Records(model), (QList<std::uint32_t>{1, 4, 0, 2, 3}));
    QCOMPARE(current.row(), 3);
    model.sort(damage, Qt::DescendingOrder);
    QCOMPARE(Records(model), (QList<std::uint32_t>{2, 0, 1, 4, 3}));
    QCOMPARE(current.row(), 0);

    model.sort(price, Qt::AscendingOrder);
    QCOMPARE(Records(model), (QList<std::uint32_t>{2, 0, 1, 3, 4}));
    model.sort(note, Qt::AscendingOrder);
    QCOMPARE(Records(model), (QList<std::uint32_t>{2, 4, 0, 1, 3}));
    model.sort(0, Qt::DescendingOrder);
    QCOMPARE(Records(model), (QList<std::uint32_t>{4, 3, 2, 1, 0}));

    // The list changing keeps the sort.
    model.sort(damage, Qt::AscendingOrder);
    small.db.ViewIndex = {0, 2, 4, 1, 3};
    model.ShowRows(Listed(small.db, 3));
    QCOMPARE(Records(model), (QList<std::uint32_t>{4, 0, 2}));
    QCOMPARE(model.SortColumn(), damage);
  }

  // A write gives an object a name no listed object had: the column comes;
  // one that changes only values keeps the columns and the order.
  void columns_follow_writes() {
    SmallDb small({RecordBytes({{1, U32(3)}}), RecordBytes({{1, U32(1)}})}, {});
    TableModel model([&small] { return &small.db; });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.ShowRows(Listed(small.db, 2));
    model.sort(2, Qt::AscendingOrder);
    QCOMPARE(Records(model), (QList<std::uint32_t>{1, 0}));
    QCOMPARE(model.columnCount(), 3);

    small.Rewrite(0, RecordBytes({{1, U32(0)}}));
    model.RecordsChanged();
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(Records(model), (QList<std::uint32_t>{1, 0}));
    QCOMPARE(model.CellText(1, 2), QStringLiteral("0"));

    small.Rewrite(1, RecordBytes({{1, U32(1)}, {3, Text("new")}}));
    model.RecordsChanged();
    QCOMPARE(Headers(model), (QStringList{"Запись", "Имя", "Урон", "Заметка"}));
    QCOMPARE(model.CellText(0, 3), QStringLiteral("new"));

    // No data base: nothing, and nothing read.
    TableModel empty([] { return static_cast<const DataBase*>(nullptr); });
    const std::uint32_t records[] = {0, 1};
    empty.ShowRows(records);
    QCOMPARE(empty.rowCount(), 0);
    QCOMPARE(empty.columnCount(), 0);
  }
};

}  // namespace dbe

QTEST_GUILESS_MAIN(dbe::TableModelTest)
#include "table_model_test.moc"
