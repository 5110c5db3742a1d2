// dbeditor [--language en|ru] [FOLDER]: the editor on the data base of
// FOLDER, or of the current folder. Every file the editor touches is named
// relative to that folder, as if the program had been started there.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "platform/posix_file_system.h"
#include "ui/editor_form.h"
#include "ui/language.h"
#include "ui/main_window.h"

namespace {

constexpr const char* kLanguageVariable = "DBEDITOR_LANGUAGE";

void PrintUsage(const char* program) {
  std::printf(
      "usage: %s [--language LANGUAGE] [FOLDER]\n"
      "\n"
      "Opens the editor on the data base in FOLDER (the current folder without one).\n"
      "\n"
      "  --language LANGUAGE  the window's language: ru (the default) or en\n"
      "  --help               print this help and exit\n"
      "  --version            print the version and exit\n"
      "\n"
      "The variable %s chooses the language too; --language wins over it.\n"
      "Without either the window is Russian, whatever the system's locale.\n",
      program, kLanguageVariable);
}

// The language chosen on the command line (--language X or --language=X),
// else by the variable (an empty one counts as unset), else Russian; `by`
// names where it came from. Read before the window system is reached, so
// that a wrong choice is told even where no window can open.
QString ChosenLanguage(int argc, char** argv, QString* by) {
  QString chosen = qEnvironmentVariable(kLanguageVariable);
  *by = QString::fromLatin1(kLanguageVariable);
  if (chosen.isEmpty()) chosen = dbe::WindowLanguages().first();
  for (int i = 1; i < argc && qstrcmp(argv[i], "--") != 0; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == QLatin1String("--language") && i + 1 < argc) {
      chosen = QString::fromLocal8Bit(argv[++i]);
      *by = QStringLiteral("--language");
    } else if (arg.startsWith(QLatin1String("--language="))) {
      chosen = arg.mid(static_cast<qsizetype>(qstrlen("--language=")));
      *by = QStringLiteral("--language");
    }
  }
  return chosen;
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = "dbeditor";
  // Help and the version are answered before the window system is reached:
  // they open no window and need no display.
  for (int i = 1; i < argc && qstrcmp(argv[i], "--") != 0; ++i) {
    if (qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0) {
      PrintUsage(program);
      return 0;
    }
    if (qstrcmp(argv[i], "--version") == 0) {
      std::printf("%s %s\n", program, DBE_VERSION);
      return 0;
    }
  }
  QString chosen_by;
  const QString chosen = ChosenLanguage(argc, argv, &chosen_by);
  if (!dbe::WindowLanguages().contains(chosen)) {
    std::fprintf(stderr, "%s: %s: unknown language \"%s\"; the languages are %s\n", program,
                 qPrintable(chosen_by), qPrintable(chosen),
                 qPrintable(dbe::WindowLanguages().join(QStringLiteral(", "))));
    return 2;
  }

  QApplication app(argc, argv);  // takes Qt's own options out of argv
  QCommandLineParser parser;
  const QCommandLineOption language(QStringLiteral("language"), QString(),
                                    QStringLiteral("LANGUAGE"));
  parser.addOption(language);
  parser.addPositionalArgument(QStringLiteral("FOLDER"), QString());
  if (!parser.parse(QApplication::arguments())) {
    std::fprintf(stderr, "%s: %s\n", program, qPrintable(parser.errorText()));
    std::fprintf(stderr, "usage: %s [--language LANGUAGE] [FOLDER]; see %s --help\n", program,
                 program);
    return 2;
  }
  const QStringList positional = parser.positionalArguments();
  if (positional.size() > 1) {
    std::fprintf(stderr, "%s: one FOLDER at most; see %s --help\n", program, program);
    return 2;
  }
  if (!dbe::LoadWindowLanguage(chosen)) {
    std::fprintf(stderr, "%s: the translation for \"%s\" is missing from the program\n", program,
                 qPrintable(chosen));
    return 2;
  }

  QString folder = QDir::currentPath();
  if (positional.size() == 1) {
    folder = positional.first();
    if (!QFileInfo(folder).isDir()) {
      std::fprintf(stderr, "%s: %s is not a folder\n", program,
                   QFile::encodeName(folder).constData());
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
