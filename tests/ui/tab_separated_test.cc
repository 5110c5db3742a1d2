// Cells to and from the tab-separated text that spreadsheets copy.
#include "ui/tab_separated.h"

#include <QTest>

namespace dbe {

using Rows = QList<QStringList>;

// Splitting is checked against a table of texts and the cells expected of them, joining by
// splitting its result again and by one exact text.
class TabSeparatedTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest pairs this with split by its name and runs split once for each row.
  void split_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Rows>("rows");
    // No text gives no rows, while a blank line below gives a row of one empty cell.
    QTest::newRow("empty") << QString() << Rows{};
    QTest::newRow("one cell") << "12" << Rows{{"12"}};
    QTest::newRow("one cell and its line end") << "12\n" << Rows{{"12"}};
    QTest::newRow("rows and cells, CR LF") << "1\t2\r\n3\t4\r\n" << Rows{{"1", "2"}, {"3", "4"}};
    QTest::newRow("empty cells kept") << "\t\n\tx" << Rows{{"", ""}, {"", "x"}};
    QTest::newRow("a blank line is a row") << "a\n\nb" << Rows{{"a"}, {""}, {"b"}};
    QTest::newRow("quoted tab, line end and quote") << "\"a\tb\"\t\"c\nd\"\t\"say \"\"hi\"\"\"\n"
                                                    << Rows{{"a\tb", "c\nd", "say \"hi\""}};
    QTest::newRow("a quote inside a cell is text") << "5\" gun\t1" << Rows{{"5\" gun", "1"}};
    // The tab still separates here, and the opening quote stays in its cell.
    QTest::newRow("an unclosed quote is text") << "\"abc\tx" << Rows{{"\"abc", "x"}};
    QTest::newRow("Cyrillic") << "Лазер\t1.5" << Rows{{"Лазер", "1.5"}};
  }
  void split() {
    QFETCH(QString, text);
    QFETCH(Rows, rows);
    QCOMPARE(SplitTabSeparated(text), rows);
  }

  // What is copied reads back as the same cells.
  void join_reads_back() {
    const Rows rows = {{"1", "", "a\tb"}, {"line\nbreak", "\"quoted\"", "x\"y"}};
    const QString text = JoinTabSeparated(rows);
    QCOMPARE(text.count(QLatin1Char('\n')), 3);  // two rows, one break inside a quoted cell
    QCOMPARE(SplitTabSeparated(text), rows);
    // Plain cells get no quotes, and the last row ends with a line end too.
    QCOMPARE(JoinTabSeparated({{"1", "2"}}), QStringLiteral("1\t2\n"));
  }
};

}  // namespace dbe

// No widgets are used, so no GUI application is started.
QTEST_GUILESS_MAIN(dbe::TabSeparatedTest)
#include "tab_separated_test.moc"
