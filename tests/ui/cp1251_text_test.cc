// The crossing between Windows-1251 bytes and widget text.
#include "ui/cp1251_text.h"

#include <QTest>
#include <string>

#include "platform/cp1251.h"

namespace dbe {

class Cp1251TextTest : public QObject {
  Q_OBJECT

 private slots:
  void every_byte_comes_back_as_itself() {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    const std::optional<std::string> back = ToCp1251(FromCp1251(all));
    QVERIFY(back.has_value());
    QCOMPARE(*back, all);
  }

  // The core's codec and Qt's agree on every byte, so that a text reaches
  // the terminal and the window as the same characters.
  void qt_and_the_core_agree_on_every_byte() {
    for (int byte = 0; byte < 256; ++byte) {
      const std::string one(1, static_cast<char>(byte));
      QCOMPARE(FromCp1251(one), QString::fromStdString(Cp1251ToUtf8(one)));
    }
  }

  void russian_text_has_its_code_page_bytes() {
    QCOMPARE(FromCp1251("\xC4\xE0\xED\xED\xFB\xE5 \xB8\xA8"), QStringLiteral("Данные ёЁ"));
    QCOMPARE(ToCp1251(QStringLiteral("Щит №5 €")).value(),
             std::string("\xD9\xE8\xF2 \xB9\x35 \x88"));
  }

  void characters_outside_the_code_page_are_refused() {
    QVERIFY(!ToCp1251(QStringLiteral("Лазер 日本")).has_value());
    QVERIFY(!ToCp1251(QString::fromUtf8("\xF0\x9F\x98\x80")).has_value());
    // A refusal leaves nothing behind for the next text.
    QCOMPARE(ToCp1251(QStringLiteral("Лазер")).value(), std::string("\xCB\xE0\xE7\xE5\xF0"));
  }
};

}  // namespace dbe

QTEST_GUILESS_MAIN(dbe::Cp1251TextTest)
#include "cp1251_text_test.moc"
