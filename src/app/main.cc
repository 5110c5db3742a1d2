// dbeditor [FOLDER]: the editor on the data base of FOLDER, or of the
// current folder. Every file the editor touches is named relative to that
// folder, as if the program had been started there.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdio>

#include "platform/posix_file_system.h"
#include "ui/editor_form.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // takes Qt's own options out of argv
  if (argc > 2 || (argc == 2 && (qstrcmp(argv[1], "-h") == 0 || qstrcmp(argv[1], "--help") == 0))) {
    std::fprintf(stderr, "usage: %s [FOLDER]\n", argv[0]);
    return 2;
  }
  QString folder = QDir::currentPath();
  if (argc == 2) {
    folder = QFile::decodeName(argv[1]);
    if (!QFileInfo(folder).isDir()) {
      std::fprintf(stderr, "%s: %s is not a folder\n", argv[0], argv[1]);
      return 2;
    }
  }
  folder = QDir(folder).absolutePath();
  // The open dialog and anything else that resolves a relative name start here too.
  QDir::setCurrent(folder);

  dbe::PosixFileSystem files(QFile::encodeName(folder).toStdString());
  std::unique_ptr<dbe::EditorForm> form = dbe::CreateEditorForm(files, folder);
  dbe::StartEditor(*form);
  return app.exec();
}
