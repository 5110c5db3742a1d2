// The window's own question boxes: the button that changes nothing is the
// default and what Escape picks, so a hasty Enter never restores, overwrites
// or stores a value by mistake.
#include "ui/window_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace dbe::testing {

class WindowPromptsTest : public QObject {
  Q_OBJECT

 private slots:
  void choose_data() {
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("safe");
    QTest::addColumn<QString>("answer");  // a caption to click, "Enter" or "Escape"
    QTest::addColumn<int>("chosen");
    const QStringList yes_no = {"Да", "Нет"};
    const QStringList three = {"Перезаписать", "Загрузить новые", "Отмена"};
    QTest::newRow("yes/no, Enter") << yes_no << 1 << "Enter" << 1;
    QTest::newRow("yes/no, Escape") << yes_no << 1 << "Escape" << 1;
    QTest::newRow("yes/no, Да") << yes_no << 1 << "Да" << 0;
    QTest::newRow("three, Enter") << three << 2 << "Enter" << 2;
    QTest::newRow("three, Escape") << three << 2 << "Escape" << 2;
    QTest::newRow("three, Загрузить новые") << three << 2 << "Загрузить новые" << 1;
  }

  void choose() {
    QFETCH(QStringList, buttons);
    QFETCH(int, safe);
    QFETCH(QString, answer);
    QFETCH(int, chosen);
    QWidget window;
    window.setWindowTitle("Заголовок");
    QFileDialog dialog(&window);
    WindowPrompts prompts(&window, &dialog, QString());

    QString title;
    QStringList shown;
    QString default_caption;
    // The box is modal: it is answered from the event loop it runs.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      title = box->windowTitle();
      for (QAbstractButton* b : box->buttons()) shown << b->text();
      default_caption = box->defaultButton() ? box->defaultButton()->text() : QString();
      if (answer == "Enter") {
        QTest::keyClick(box, Qt::Key_Return);
      } else if (answer == "Escape") {
        QTest::keyClick(box, Qt::Key_Escape);
      } else {
        for (QAbstractButton* b : box->buttons()) {
          if (b->text() == answer) b->click();
        }
      }
    });
    QCOMPARE(prompts.Choose("Вопрос?", buttons, safe), chosen);
    QCOMPARE(title, QStringLiteral("Заголовок"));
    std::sort(shown.begin(), shown.end());
    QStringList expected = buttons;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(shown, expected);
    QCOMPARE(default_caption, buttons[safe]);
  }
};

}  // namespace dbe::testing

QTEST_MAIN(dbe::testing::WindowPromptsTest)
#include "window_prompts_test.moc"
