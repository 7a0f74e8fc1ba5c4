/*
 * Checks how a saved message and its subject become one line of the messages file and back, and
 * how Save and Delete rewrite that file. In a message, line breaks are written "[br]" and decoded
 * in any case; "|" becomes "[pipe]" in both message and subject. Breaks in a subject become
 * blanks. Save drops empty and single-blank lines and appends one CR LF line. Delete drops every
 * equal line. Neither call changes a file it cannot rewrite.
 */
#include <QFile>

#include <sys/stat.h>

#include "common/SavedMessages.h"
#include "platform/DataFolder.h"
#include "support/TestEnv.h"

namespace {

using SavedMessagesTest = TestEnv;

TEST(SavedMessageRecordTest, MessageAndSubjectComeBackAsTheyWere) {
  const struct {
    const char *message, *subject, *line, *shown, *shownSubject;
  } cases[] = {
      {"first\r\nsecond", "subj", "first[br]second|subj", "first\r\nsecond", "subj"},
      {"a|b", "s", "a[pipe]b|s", "a|b", "s"},
      {"m", "x|y", "m|x[pipe]y", "m", "x|y"},
      {"||", "|", "[pipe][pipe]|[pipe]", "||", "|"},
      {"", "s", "|s", "", "s"},
      {"m", "", "m|", "m", ""},
      // Every line break is written "[br]", so a record is always one line.
      {"lone\rcr", "s", "lone[br]cr|s", "lone\r\ncr", "s"},
      {"lone\nlf", "s", "lone[br]lf|s", "lone\r\nlf", "s"},
      {"a\r\n\r\nb\r\n", "s", "a[br][br]b[br]|s", "a\r\n\r\nb\r\n", "s"},
      // A subject is one line: a break that came into it all the same is written as a blank.
      {"m", "q\r\nr", "m|q r", "m", "q r"},
      {"m", "\rcr\nlf\r\n", "m| cr lf ", "m", " cr lf "},
      // Typed tokens read as the tokens they are; a subject, from a one-line box, as it stands.
      {"x[BR]y", "s", "x[BR]y|s", "x\r\ny", "s"},
      {"m", "Use [br] tags", "m|Use [br] tags", "m", "Use [br] tags"},
      {"m", "x[Br]y", "m|x[Br]y", "m", "x[Br]y"},
      {"[|br]", "s", "[[pipe]br]|s", "[|br]", "s"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(SavedMessages::EncodeRecord(c.message, c.subject), c.line) << c.line;
    const SavedMessages::Entry entry = SavedMessages::DecodeRecord(c.line);
    // Every encoded line decodes as non-empty with a subject, since a "|" always separates the two
    // parts.
    EXPECT_FALSE(entry.empty);
    EXPECT_EQ(entry.message, c.shown) << c.line;
    EXPECT_TRUE(entry.hasSubject);
    EXPECT_EQ(entry.subject, c.shownSubject) << c.line;
  }
}

TEST(SavedMessageRecordTest, LinesWithoutTheTokensReadAsBefore) {
  // The first "|" ends the message and a second ends the subject, with the rest dropped; no "|"
  // means no subject, and a raw LF is not turned into CR LF on reading.
  const struct {
    const char *line;
    bool empty;
    const char *message;
    bool hasSubject;
    const char *subject;
  } cases[] = {
      {"", true, "", false, ""},
      {" ", false, " ", false, ""},
      {"no subject", false, "no subject", false, ""},
      {"a|b|c", false, "a", true, "b"},
      {"|", false, "", true, ""},
      {"1[Br]2[bR]3|s", false, "1\r\n2\r\n3", true, "s"},
      {"a\nb|s", false, "a\nb", true, "s"},
  };
  for (const auto &c : cases) {
    const SavedMessages::Entry entry = SavedMessages::DecodeRecord(c.line);
    EXPECT_EQ(entry.empty, c.empty) << c.line;
    EXPECT_EQ(entry.message, c.message) << c.line;
    EXPECT_EQ(entry.hasSubject, c.hasSubject) << c.line;
    EXPECT_EQ(entry.subject, c.subject) << c.line;
  }
}

TEST_F(SavedMessagesTest, SavingDropsBlankLinesAndAppendsOneLine) {
  const QString path = DataFolder::File("messages.txt");
  const struct {
    const char *before, *after;
  } cases[] = {
      {"\r\n", "m|s\r\n"},
      {"", "m|s\r\n"},
      {"a|1\r\n \r\n  \r\n\r\n\r\nb|2\r\n\r\n", "a|1\r\n  \r\nb|2\r\nm|s\r\n"},
      {"old\rrest|x", "old\r\nrest|x\r\nm|s\r\n"},
  };
  // A lone CR already in the file becomes a CR LF break, and a line of two blanks stays.
  for (const auto &c : cases) {
    writeData("messages.txt", c.before);
    ASSERT_TRUE(SavedMessages::Save(path, "m", "s"));
    EXPECT_EQ(readData("messages.txt"), c.after) << c.before;
  }
  QFile::remove(dataPath("messages.txt"));
  // Save on a missing file creates it.
  ASSERT_TRUE(SavedMessages::Save(path, "two\r\nlines", "s"));
  EXPECT_EQ(readData("messages.txt"), "two[br]lines|s\r\n");
  // A subject with line breaks is one entry of the list too.
  ASSERT_TRUE(SavedMessages::Save(path, "m", "q\r\nr"));
  QStringList lines;
  ASSERT_TRUE(SavedMessages::ReadEntries(path, &lines));
  EXPECT_EQ(lines, QStringList({"two[br]lines|s", "m|q r"}));
}

TEST_F(SavedMessagesTest, DeletingRemovesEveryEqualLine) {
  const QString path = DataFolder::File("messages.txt");
  writeData("messages.txt", "\r\n");
  for (const char *m : {"twice", "other", "twice"})
    ASSERT_TRUE(SavedMessages::Save(path, m, "s"));

  ASSERT_TRUE(SavedMessages::Delete(path, "twice|s"));
  // Delete's rewrite keeps the other lines, empty ones too, and adds one empty line at the end.
  EXPECT_EQ(readData("messages.txt"), "other|s\r\n\r\n");
  ASSERT_TRUE(SavedMessages::Delete(path, "other|s"));
  EXPECT_EQ(readData("messages.txt"), "\r\n\r\n");
  // An empty entry takes every empty line with it; the rewrite leaves one.
  ASSERT_TRUE(SavedMessages::Delete(path, ""));
  EXPECT_EQ(readData("messages.txt"), "\r\n");

  QStringList lines;
  ASSERT_TRUE(SavedMessages::ReadEntries(path, &lines));
  // A file of one CR LF reads as a single empty entry.
  EXPECT_EQ(lines, QStringList{""});
}

TEST_F(SavedMessagesTest, AFileThatCannotBeRewrittenKeepsItsContent) {
  const QString path = DataFolder::File("messages.txt");
  writeData("messages.txt", "kept|s\r\n");
  // With the file read-only, both calls report failure and the content stays as written.
  ASSERT_EQ(::chmod(QFile::encodeName(dataPath("messages.txt")).constData(), 0444), 0);
  EXPECT_FALSE(SavedMessages::Save(path, "new", "s"));
  EXPECT_FALSE(SavedMessages::Delete(path, "kept|s"));
  EXPECT_EQ(readData("messages.txt"), "kept|s\r\n");
}

} // namespace
