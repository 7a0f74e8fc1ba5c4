/*
 * Checks how the eight template records are loaded from and saved to the "data" section of
 * Settings. Each record has five fields, each stored under a key made of the record's prefix and
 * the field's name. Loading fills every field either from its key or from its default, and saving
 * writes all forty keys. A round trip with awkward values shows that they come back unchanged.
 */
#include "common/Settings.h"
#include "support/TestEnv.h"
#include "templates/globals.h"

using globals::MessageTemplate;
using globals::Templates;

namespace {

const QString Data = QStringLiteral("data");
// A value no test stores, so that a missing key can be told apart from an empty one.
const QString Absent = QStringLiteral("<absent>");
const char *const Prefixes[] = {"html",   "ubb",    "ez",     "cust01",
                                "cust02", "cust03", "cust04", "cust05"};

QStringList Fields(const MessageTemplate &t) {
  // The same order as the key suffixes Name, LinkOpen01, LinkOpen02, LinkClose01, MailCall01.
  return {t.Name, t.LinkOpen01, t.LinkOpen02, t.LinkClose01, t.MailCall01};
}

QString Stored(const QString &key) { return Settings::Get(Data, key, Absent); }

class TemplatesTest : public TestEnv {};

TEST_F(TemplatesTest, EmptyStoreGivesTheDefaults) {
  globals::LoadTemplates();
  const QStringList expected[] = {
      {"html", "<a href='", "'>", "</a>", "mailto:"},
      {"ubb", "[url=", "]", "[/url]", "mailto:"},
      {"ezboard", "[link=", "]", "[/link]", "mailto:"},
      {"", "", "", "", ""},
      {"", "", "", "", ""},
      {"", "", "", "", ""},
      {"", "", "", "", ""},
      {"", "", "", "", ""},
  };
  for (int r = 0; r < globals::TemplateCount; ++r)
    EXPECT_EQ(Fields(Templates[r]), expected[r]) << "record " << r;
}

TEST_F(TemplatesTest, StoredValuesReplaceDefaultsEvenWhenEmpty) {
  // An empty stored value replaces the default, while fields with no key keep theirs, as ubb's
  // other four show.
  Settings::Save(Data, "htmlName", "");
  Settings::Save(Data, "ubbLinkOpen01", "");
  Settings::Save(Data, "ezName", "ez");
  Settings::Save(Data, "cust03MailCall01", "mail:");
  globals::LoadTemplates();

  EXPECT_EQ(Fields(Templates[0]), QStringList({"", "<a href='", "'>", "</a>", "mailto:"}));
  EXPECT_EQ(Fields(Templates[1]), QStringList({"ubb", "", "]", "[/url]", "mailto:"}));
  EXPECT_EQ(Templates[2].Name, "ez");
  EXPECT_EQ(Fields(Templates[5]), QStringList({"", "", "", "", "mail:"}));
}

TEST_F(TemplatesTest, SaveWritesAllFortyKeysEvenUnchanged) {
  globals::LoadTemplates();
  ASSERT_TRUE(globals::SaveTemplates());

  EXPECT_EQ(Stored("htmlLinkOpen01"), "<a href='");
  EXPECT_EQ(Stored("ezName"), "ezboard");
  EXPECT_EQ(Stored("ubbLinkClose01"), "[/url]");
  EXPECT_EQ(Stored("cust01Name"), "");
  EXPECT_EQ(Stored("cust05MailCall01"), "");
  // 8 prefixes times 5 fields make the forty keys; other keys, such as lastMessage, are left
  // unwritten.
  for (const char *prefix : Prefixes)
    for (const char *field : {"Name", "LinkOpen01", "LinkOpen02", "LinkClose01", "MailCall01"})
      EXPECT_NE(Stored(QString(prefix) + field), Absent) << prefix << field;
  EXPECT_EQ(Stored("lastMessage"), Absent);
}

TEST_F(TemplatesTest, ValuesRoundTripExactly) {
  // Blanks at either end, separators, section and escape syntax, quotes, markup, non-ASCII text
  // and a tab.
  const QStringList odd = {"  leading and trailing  ",
                           " ",
                           "",
                           "a,b;c=d#e%f",
                           "[section]\\back\\slash",
                           "\"double\" 'single' <tag attr=\"v\">&amp;",
                           QString::fromUtf8("é ü ß 中文 🙂"),
                           "x\ty"};
  // Numbers in front keep the fields apart, so a value read from the wrong key shows.
  int n = 0;
  for (MessageTemplate &t : Templates)
    for (QString *field : {&t.Name, &t.LinkOpen01, &t.LinkOpen02, &t.LinkClose01, &t.MailCall01}) {
      *field = (n < odd.size() ? QString() : QString::number(n)) + odd[n % odd.size()];
      ++n;
    }
  MessageTemplate saved[globals::TemplateCount];
  std::copy(std::begin(Templates), std::end(Templates), saved);

  ASSERT_TRUE(globals::SaveTemplates());
  // Overwriting every field before loading shows that the values come from the store and not from
  // memory.
  for (MessageTemplate &t : Templates)
    t = MessageTemplate{"stale", "stale", "stale", "stale", "stale"};
  globals::LoadTemplates();

  for (int r = 0; r < globals::TemplateCount; ++r)
    EXPECT_EQ(Fields(Templates[r]), Fields(saved[r])) << "record " << r;
}

} // namespace
