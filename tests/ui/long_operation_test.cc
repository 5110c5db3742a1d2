// Long work on a slow data base: the progress box shows over a window that
// goes on repainting, the user cannot start anything meanwhile, and the
// start-up rollback runs after the window is on the screen.
#include "ui/long_operation.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>

#include "editor_fixture.h"
#include "platform/posix_file_system.h"
#include "slow_file_system.h"
#include "ui/editor_commands.h"
#include "ui/entry_list_model.h"
#include "ui/main_window.h"

namespace dbe::testing {
namespace {

using std::chrono::milliseconds;

// The window over a slow file system on the data base of a fixture's folder.
struct SlowEditor {
  explicit SlowEditor(const EditorFixture& f)
      : posix(QFile::encodeName(f.dir.path()).toStdString()), files(posix) {
    form = CreateEditorForm(files, f.dir.path(), &prompts);
  }
  PosixFileSystem posix;
  SlowFileSystem files;
  ScriptedPrompts prompts;
  std::unique_ptr<EditorForm> form;
};

// What was seen while the work ran, checked every few milliseconds.
struct Watch {
  bool box_seen = false;
  bool window_shown_with_box = false;
  int max_steps = 0;  // the box's maximum: 0 while busy, 1000 with a bar
  int max_value = 0;
  int paints_while_busy = 0;
  bool said_waiting = false;  // the box said it waits for another program
};

class PaintCounter : public QObject {
 public:
  PaintCounter(EditorForm& form, Watch& watch) : form_(form), watch_(watch) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && form_.Busy) ++watch_.paints_while_busy;
    return false;
  }

 private:
  EditorForm& form_;
  Watch& watch_;
};

// Polls the window while `act` runs; `during` is called once, on the first
// poll that finds the work running.
Watch WatchWhile(EditorForm& form, const std::function<void()>& act,
                 const std::function<void()>& during = {}) {
  Watch watch;
  PaintCounter counter(form, watch);
  form.FieldLines->viewport()->installEventFilter(&counter);
  bool called = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!form.Busy) return;
    form.FieldLines->viewport()->update();
    if (!called && during) {
      called = true;
      during();
    }
    for (QProgressDialog* box : form.MainWindow->findChildren<QProgressDialog*>()) {
      if (!box->isVisible()) continue;
      watch.box_seen = true;
      watch.window_shown_with_box = form.MainWindow->isVisible();
      watch.max_steps = std::max(watch.max_steps, box->maximum());
      watch.max_value = std::max(watch.max_value, box->value());
      if (box->labelText().contains(QStringLiteral("Ожидание другой программы"))) {
        watch.said_waiting = true;
      }
    }
  });
  poll.start();
  act();
  poll.stop();
  form.FieldLines->viewport()->removeEventFilter(&counter);
  return watch;
}

}  // namespace

class LongOperationTest : public QObject {
  Q_OBJECT

 private slots:
  void a_slow_save_shows_progress_and_takes_no_input() {
    EditorFixture f(80);
    SlowEditor e(f);
    EditorForm& form = *e.form;
    form.MainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.MainWindow.get()));
    Click(form.LoadButton);
    DoubleClickRow(form.EntryList, 3);
    Click(form.WriteButton);
    e.prompts.messages.clear();

    e.files.set_read_delay(milliseconds(300));
    bool closed = true;
    const Watch watch = WatchWhile(
        form, [&] { Click(form.SaveButton); },
        [&] {
          // Neither a click nor closing the window reaches the window now.
          Click(form.CreateRollbackButton);
          closed = form.MainWindow->close();
        });
    e.files.set_read_delay(milliseconds(0));

    QVERIFY(watch.box_seen);
    QCOMPARE(watch.max_steps, 0);  // a save tells no progress: a busy box
    QVERIFY(watch.paints_while_busy > 0);
    QVERIFY(!closed);
    QVERIFY(form.MainWindow->isVisible());
    QCOMPARE(e.prompts.messages, QStringList{"Данные сохранены"});
    QVERIFY(!QFile::exists(f.Path("Backup/Backup1.stb")));
    QVERIFY(!form.Busy);
    QVERIFY(e.form->DbLoaded());
    QCOMPARE(form.Entries->rowCount(), 80);
  }

  void a_slow_rollback_shows_how_far_it_is() {
    EditorFixture f(80);
    SlowEditor e(f);
    EditorForm& form = *e.form;
    form.MainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.MainWindow.get()));

    e.files.set_read_delay(milliseconds(250));
    const Watch watch = WatchWhile(form, [&] { Click(form.CreateRollbackButton); });
    QVERIFY(watch.box_seen);
    QCOMPARE(watch.max_steps, 1000);
    QVERIFY(watch.max_value > 0);
    QCOMPARE(e.prompts.messages, QStringList{"Откат создан."});
    QVERIFY(QFile::exists(f.Path("Backup/Backup1.stb")));
  }

  void the_first_start_shows_the_window_before_the_rollback() {
    EditorFixture f(80);
    f.Remove("Backup.ini");
    SlowEditor e(f);
    e.files.set_read_delay(milliseconds(250));
    StartEditor(*e.form);
    QVERIFY(e.form->MainWindow->isVisible());
    QVERIFY(e.prompts.messages.isEmpty());
    const Watch watch = WatchWhile(*e.form, [&] {
      QTRY_COMPARE_WITH_TIMEOUT(e.prompts.messages, QStringList{"Откат создан."}, 20000);
    });
    QVERIFY(watch.box_seen);
    QVERIFY(watch.window_shown_with_box);
    QCOMPARE(f.Read("Backup.ini"), QByteArray("Backup\\Backup1.stb"));
  }

  // "Загрузить БД" while another program holds the folder: the wait runs
  // behind the box, which says what it waits for, while the window repaints;
  // one wait, then the message (or the load, once the folder is free).
  void a_load_waits_for_another_program_behind_the_box_data() {
    QTest::addColumn<bool>("released");
    QTest::newRow("held throughout") << false;
    QTest::newRow("let go meanwhile") << true;
  }
  void a_load_waits_for_another_program_behind_the_box() {
    QFETCH(bool, released);
    EditorFixture f(80);
    SlowEditor e(f);
    EditorForm& form = *e.form;
    form.MainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.MainWindow.get()));
    constexpr int kWaitMs = 1500;
    form.Files.set_lock_wait(milliseconds(kWaitMs));
    PosixFileSystem other(QFile::encodeName(f.dir.path()).toStdString());
    std::unique_ptr<FolderLock> lock;
    QVERIFY(other.LockFolder("", LockKind::kExclusive, &lock).ok());
    if (released) QTimer::singleShot(kWaitMs / 2 + 300, [&lock] { lock.reset(); });

    QElapsedTimer clock;
    clock.start();
    const Watch watch = WatchWhile(form, [&] { Click(form.LoadButton); });
    const qint64 took = clock.elapsed();
    lock.reset();
    QVERIFY(watch.box_seen);
    QVERIFY(watch.said_waiting);
    QVERIFY(watch.paints_while_busy > 0);
    QCOMPARE(e.prompts.messages.size(), 1);
    if (released) {
      QCOMPARE(e.prompts.messages[0], QStringLiteral("Данные загружены"));
      QCOMPARE(form.Entries->rowCount(), 80);
    } else {
      QVERIFY2(e.prompts.messages[0].startsWith("Данные не загружены.\n"),
               qPrintable(e.prompts.messages[0]));
      QVERIFY2(e.prompts.messages[0].contains("another program"),
               qPrintable(e.prompts.messages[0]));
      QVERIFY(took >= kWaitMs - 100);
      QVERIFY2(took < 2 * kWaitMs, "one wait, not two");
      QVERIFY(form.LoadButton->isEnabled());
    }
  }
};

}  // namespace dbe::testing

QTEST_MAIN(dbe::testing::LongOperationTest)
#include "long_operation_test.moc"
