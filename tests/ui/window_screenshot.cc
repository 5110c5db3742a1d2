// window_screenshot OUT.png: the editor window on a generated data base, a
// weapon on screen with one of its values edited, drawn to a PNG.
// Run with QT_QPA_PLATFORM=offscreen; used by scripts/screenshot.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "editor_fixture.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  using namespace dbe::testing;
  EditorFixture f(3000);
  dbe::EditorForm& form = *f.form;
  Click(form.LoadButton);
  QTest::keyClick(form.CategoryCombo, Qt::Key_Down);  // "Оружие"
  const std::uint32_t rec = FindObject(f.Db(), 9, true);
  if (rec == dbe::kNoRecord) {
    std::fprintf(stderr, "no weapon with a text record in the demo data base\n");
    return 1;
  }
  const int row = RowOfRecord(form, rec);
  DoubleClickRow(form.EntryList, row);
  // One value edited and confirmed, as a user would before writing it back.
  const int line = std::max(FieldOfType(*f.form, dbe::kFloatValue), 0);
  DoubleClickRow(form.FieldLines, line);
  SelectAllAndType(form.FieldEdit, QStringLiteral("2.5"));
  PressKey(form.FieldEdit, Qt::Key_Return);
  form.SearchEdit->setText(
      form.EntryList->model()->index(row, 0).data().toString().section(' ', 0, 0));
  QCoreApplication::processEvents();

  if (!form.MainWindow->grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("wrote %s\n", argv[1]);
  return 0;
}
