// The two list models: the entry rows read through ViewIndex without copies,
// and the field lines kept as bytes.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "db/database.h"
#include "platform/posix_file_system.h"
#include "ui/entry_list_model.h"
#include "ui/field_lines_model.h"

namespace dbe {
namespace {

TRec Named(const std::string& name) {
  TRec rec;
  for (std::size_t i = 0; i < name.size() && i < kNameSize; ++i) {
    rec.Name[i] = static_cast<std::uint8_t>(name[i]);
  }
  return rec;
}

}  // namespace

class ListModelsTest : public QObject {
  Q_OBJECT

 private slots:
  void entry_rows_follow_view_index() {
    PosixFileSystem fs;
    DataBase db(fs);
    db.Recs = {Named("\xCB\xE0\xE7\xE5\xF0"), Named("Mk"), Named(std::string(32, 'x'))};
    db.Recs[1].Name[3] = 'z';  // bytes after the NUL are not part of the name
    db.ViewIndex = {2, 1, 0};
    EntryListModel model([&db] { return &db.Recs; }, db.ViewIndex);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model.rowCount(), 0);
    model.ShowEntries(2);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0).data().toString(), QString(32, QLatin1Char('x')));
    QCOMPARE(model.index(1).data().toString(), QStringLiteral("Mk"));

    db.ViewIndex = {0, 2, 1};
    model.ShowEntries(3);
    QCOMPARE(model.index(0).data().toString(), QStringLiteral("Лазер"));
    // More rows than ViewIndex holds would name records that do not exist.
    model.ShowEntries(7);
    QCOMPARE(model.rowCount(), 3);
    // While there is no data base, the rows show nothing.
    EntryListModel none([] { return static_cast<const TRecs*>(nullptr); }, db.ViewIndex);
    none.ShowEntries(3);
    QCOMPARE(none.index(0).data(), QVariant());
  }

  void field_lines_keep_their_bytes() {
    FieldLinesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const std::string odd_bytes = "\xD2\xE5\xEA\xF1\xF2: \x98\x01";
    model.SetLines({"A: 1", odd_bytes});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0).data().toString(), QStringLiteral("A: 1"));
    QCOMPARE(model.Line(1), odd_bytes);
    model.ReplaceLine(0, "A: 2");
    QCOMPARE(model.index(0).data().toString(), QStringLiteral("A: 2"));
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
  }

  // After an undo the same object's lines are given again: only the rows
  // that differ are announced, so the view keeps its place.
  void field_lines_refresh_announces_only_rows_that_differ() {
    FieldLinesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.SetLines({"A: 1", "B: 2", "C: 3"});
    model.ReplaceLine(1, "B: 9");  // an edit that the refresh drops
    QVERIFY(model.Changed());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.RefreshLines({"A: 1", "B: 2", "C: 4"});
    QCOMPARE(reset.count(), 0);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed[0][0].value<QModelIndex>().row(), 1);
    QCOMPARE(changed[1][0].value<QModelIndex>().row(), 2);
    QVERIFY(!model.Changed());
    QCOMPARE(model.Line(1), std::string("B: 2"));
    QCOMPARE(model.Line(2), std::string("C: 4"));
    // Another number of lines is a new list.
    model.RefreshLines({"A: 1"});
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 1);
  }
};

}  // namespace dbe

QTEST_GUILESS_MAIN(dbe::ListModelsTest)
#include "list_models_test.moc"
