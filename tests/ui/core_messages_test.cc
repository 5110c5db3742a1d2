// The core's catalogue of messages in the Russian window: the translation
// file holds every sentence of the catalogue, each in Russian with the same
// parts, and failures the core really gives read in Russian whole.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include "core_message_checks.h"
#include "platform/posix_file_system.h"
#include "ui/language.h"
#include "window_texts.h"

namespace dbe::testing {
namespace {

// A part a sentence is filled with.
const QString kPart = QStringLiteral("\\{[a-z_]+\\}");

QString CommittedCoreCatalogue() {
  return QStringLiteral(DBE_SOURCE_DIR "/translations/core_messages_ru.ts");
}

}  // namespace

class CoreMessagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(LoadWindowLanguage(QStringLiteral("ru"))); }

  // The translation tools, run over the catalogue now, find no sentence the
  // committed translation lacks or holds beyond it.
  void translation_holds_every_sentence() {
    const QList<CatalogueEntry> committed = ReadCatalogue(CommittedCoreCatalogue());
    QVERIFY(!committed.isEmpty());
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString ts = scratch.filePath("now.ts");
    QVERIFY(QFile::copy(CommittedCoreCatalogue(), ts));
    QProcess lupdate;
    lupdate.start(DBE_LUPDATE,
                  {"-silent", "-source-language", "en", "-target-language", "ru", "-locations",
                   "none", "-no-obsolete", "-tr-function-alias",
                   "QT_TR_NOOP+=DBE_MESSAGE,Q_DECLARE_TR_FUNCTIONS+=DBE_MESSAGE_CONTEXT",
                   DBE_SOURCE_DIR "/src/platform/message_catalogue.h", "-ts", ts});
    QVERIFY(lupdate.waitForFinished(60000));
    QCOMPARE(lupdate.exitCode(), 0);
    QStringList now, before;
    for (const CatalogueEntry& entry : ReadCatalogue(ts)) now << entry.Source;
    for (const CatalogueEntry& entry : committed) before << entry.Source;
    std::sort(now.begin(), now.end());
    std::sort(before.begin(), before.end());
    QCOMPARE(now, before);
  }

  // Russian all through, with the same parts; English sentences hold no
  // Russian; and the compiled translation gives every one.
  void translations_are_sound() {
    for (const CatalogueEntry& entry : ReadCatalogue(CommittedCoreCatalogue())) {
      QVERIFY2(entry.Context == QLatin1String("CoreMessage"), qPrintable(entry.Source));
      QVERIFY2(entry.Finished, qPrintable(entry.Source));
      QVERIFY2(!HasLatinLetter(WithoutAllowedLatin(entry.Translation)),
               qPrintable(entry.Translation));
      QVERIFY2(!entry.Source.contains(CyrillicLetter()), qPrintable(entry.Source));
      QCOMPARE(FilledParts(entry.Translation, kPart), FilledParts(entry.Source, kPart));
      QCOMPARE(CoreText(Message(MessageTemplate{qPrintable(entry.Source)})), entry.Translation);
    }
  }

  // The core words every message from its catalogue: a plain text there
  // would reach a Russian window in English. The patch-file reader is the
  // window's too.
  void the_core_makes_no_plain_text() {
    QStringList sources = {DBE_SOURCE_DIR "/src/tool/patch_file.cc"};
    for (const char* part : {"platform", "db", "catalogue", "rollback"}) {
      const QDir folder(QStringLiteral(DBE_SOURCE_DIR "/src/") + part);
      for (const QString& name : folder.entryList({"*.cc", "*.h"}, QDir::Files)) {
        if (name.startsWith(QLatin1String("message."))) continue;
        sources << folder.filePath(name);
      }
    }
    QVERIFY(sources.size() > 40);
    for (const QString& path : sources) {
      QFile file(path);
      QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
      QVERIFY2(!file.readAll().contains("Message::Plain"), qPrintable(path));
    }
  }

  // A sentence the translation lacks shows the whole message in English.
  void an_untranslated_sentence_leaves_the_whole_in_english() {
    static constexpr MessageTemplate kUnknown{"{file}: a sentence nobody translated"};
    const Status failed =
        Status::Io(Message(kUnknown, {{"file", "db.dat"}}))
            .Within(Message(MessageTemplate{"{file}: not a file"}, {{"file", "x"}}));
    QCOMPARE(CoreText(failed),
             QStringLiteral("x: not a file: db.dat: a sentence nobody translated"));
  }

  // Failures of files and folders.
  void file_failures_read_in_russian() {
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    PosixFileSystem files;
    MemoryImage image;
    CheckCoreFailure(files.ReadWholeFile(scratch.path().toStdString(), 1 << 20, &image),
                     "a folder read as a file");
  }
};

}  // namespace dbe::testing

QTEST_MAIN(dbe::testing::CoreMessagesTest)
#include "core_messages_test.moc"
