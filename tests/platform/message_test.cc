/*
 * Tests messages built from an English template and named parts, where a part may itself be a
 * message. The same object is rendered in English or through a lookup keyed by the English
 * template, and a Status carries it along with its kind. The templates below serve both as the
 * text to fill and as the lookup keys.
 */
#include "platform/message.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/status.h"

namespace dbe {
namespace {

constexpr MessageTemplate kShort{"{file}: {count} bytes, want {want}"};
constexpr MessageTemplate kOuter{"saving {file}: {detail}"};
constexpr MessageTemplate kSaving{"saving {file}"};

// A language that knows only the sentences in `known`.
Message::Translate Knowing(std::map<std::string, std::string> known) {
  // The map is captured by value because the returned function is used after this call has ended.
  // A sentence that is not in it gives nullopt, which stands for untranslated.
  return [known](const char* english) -> std::optional<std::string> {
    auto found = known.find(english);
    if (found == known.end()) return std::nullopt;
    return found->second;
  };
}

TEST(MessageTest, FillsItsPartsInEnglish) {
  const Message short_file(kShort, {{"file", "db.ind"}, {"count", 12}, {"want", std::size_t{16}}});
  EXPECT_EQ(short_file.English(), "db.ind: 12 bytes, want 16");
  const Message saving(kOuter, {{"file", "db.dat"}, {"detail", short_file}});
  EXPECT_EQ(saving.English(), "saving db.dat: db.ind: 12 bytes, want 16");
  // A name no part has stays as written; a value is never read as a name.
  EXPECT_EQ(Message(kShort, {{"file", "{count}"}}).English(),
            "{count}: {count} bytes, want {want}");
}

TEST(MessageTest, TranslatesWholeOrNotAtAll) {
  const Message saving(
      kOuter, {{"file", "db.dat"},
               {"detail", Message(kShort, {{"file", "db.ind"}, {"count", 1}, {"want", 2}})}});
  const auto both = Knowing({{kOuter.Text, "сохранение {file}: {detail}"},
                             {kShort.Text, "{file}: байт {count} из {want}"}});
  EXPECT_EQ(saving.Translated(both), "сохранение db.dat: db.ind: байт 1 из 2");
  // One sentence the language lacks, outer or inner, leaves the whole to English.
  EXPECT_EQ(saving.Translated(Knowing({{kOuter.Text, "сохранение {file}: {detail}"}})),
            std::nullopt);
  EXPECT_EQ(saving.Translated(Knowing({{kShort.Text, "{file}: байт {count} из {want}"}})),
            std::nullopt);
  // Plain text has no entry in the language and stays untranslated, whereas an empty message has
  // nothing to translate and yields an empty string.
  EXPECT_EQ(Message::Plain("dbtool's own").Translated(both), std::nullopt);
  EXPECT_EQ(Message().Translated(both), "");
}

TEST(MessageTest, ShowsAValueAsGiven) {
  const Message saving(kOuter, {{"file", "db.dat"},
                                {"detail", Message(kShort, {{"file", "db.dat"}, {"count", 1}})}});
  // The value is replaced in the inner message as well as the outer one. The part want was not
  // given, so its name stays in the text.
  EXPECT_EQ(saving.WithValueShown("db.dat", "mods/x/db.dat").English(),
            "saving mods/x/db.dat: mods/x/db.dat: 1 bytes, want {want}");
}

TEST(MessageTest, StatusKeepsItsKindWithinAContext) {
  const Status failed =
      Status::NoSpace(Message(kShort, {{"file", "db.dat"}, {"count", 0}, {"want", 8}}));
  const Status within = failed.Within(Message(kSaving, {{"file", "Backup"}}));
  EXPECT_EQ(within.kind(), Status::Kind::kNoSpace);
  EXPECT_EQ(within.message(), "saving Backup: db.dat: 0 bytes, want 8");
  // The two parts are the context and the failure within it; the text above joins them with a
  // colon.
  ASSERT_EQ(within.what().Parts().size(), 2u);
  // A context does not turn success into a failure.
  EXPECT_EQ(Status::Ok().Within(Message(kSaving)).ok(), true);
}

}  // namespace
}  // namespace dbe
