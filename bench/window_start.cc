// window_start LANGUAGE FOLDER: the program's start as a person sees it, for
// timing the whole process from outside (farm-bench): the language loaded
// (ru, en, or none for no translation at all), the window made and shown,
// "Загрузить БД" clicked and the loaded list laid out, then the process ends.
// Target: within 1 s on 200,000 objects, and no language measurably slower
// than none.
//   build/tools/make_demo_db /tmp/db200k 200000
//   farm-bench -n 9 -- build/bench/window_start en /tmp/db200k \
//     --vs 'build/bench/window_start none /tmp/db200k'
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QTest>
#include <cstdio>
#include <memory>

#include "platform/posix_file_system.h"
#include "support/silent_prompts.h"
#include "ui/editor_commands.h"
#include "ui/editor_form.h"
#include "ui/language.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ru|en|none FOLDER\n", argv[0]);
    return 2;
  }
  const QString language = QString::fromLatin1(argv[1]);
  if (language != QLatin1String("none") && !dbe::LoadWindowLanguage(language)) {
    std::fprintf(stderr, "%s: no language %s\n", argv[0], argv[1]);
    return 2;
  }
  const QString folder = QFile::decodeName(argv[2]);
  dbe::PosixFileSystem files(argv[2]);
  // The loaded message would wait for a person: it is counted as shown.
  dbe::bench::SilentPrompts prompts(/*confirm=*/false);
  std::unique_ptr<dbe::EditorForm> form = dbe::CreateEditorForm(files, folder, &prompts);
  form->MainWindow->show();
  if (!QTest::qWaitForWindowExposed(form->MainWindow.get())) return 1;
  dbe::LoadClick(*form);
  QAbstractItemView* list = form->EntryList;
  const int rows = list->model()->rowCount();
  if (!form->DbLoaded() || rows == 0) return 1;
  const QModelIndex last = list->model()->index(rows - 1, 0);
  while (!list->visualRect(last).isValid()) QCoreApplication::processEvents();
  list->repaint();
  return 0;
}
