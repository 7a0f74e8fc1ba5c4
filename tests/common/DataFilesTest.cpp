/*
 * Checks the data-file layer against real files in the fixture's data folder. Names are taken
 * after the last backslash only. A name counts as present only for a visible regular file, matched
 * in any case and with no wildcards. Records are written each followed by an empty CR LF line and
 * read back without those separators. Missing data files get one empty line. A last test checks
 * that settings give defaults and are saved to an ini file in the config folder.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "common/DataFiles.h"
#include "common/Settings.h"
#include "common/xfileExists.h"
#include "platform/DataFolder.h"
#include "platform/DataProtection.h"
#include "platform/UserConfig.h"
#include "support/TestEnv.h"

namespace {

using DataFilesTest = TestEnv;

// Only a backslash separates: a path with forward slashes comes back whole, and a trailing
// backslash gives an empty name.
TEST(GetFileNameTest, TakesThePartAfterTheLastBackslash) {
  const struct {
    const char *path;
    const char *name;
  } cases[] = {
      {"C:\\a\\b.txt", "b.txt"},    {"b.txt", "b.txt"},         {"C:\\a\\", ""}, {"", ""},
      {"C:/a/b.txt", "C:/a/b.txt"}, {"\\\\srv\\share\\x", "x"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(xfileExists::GetFileName(c.path), c.name) << c.path;
}

TEST_F(DataFilesTest, FileExistsOnlyForAVisibleRegularFileOfThatName) {
  writeData("posts.txt", "x");
  writeData(".hidden", "x");
  ASSERT_TRUE(QDir(dataDir.path()).mkdir("folder"));
  // The pipe gives a name that exists but is no regular file.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dataPath("system")).constData(), 0600), 0);

  // A name in another case matches; a trailing blank, a folder, a hidden file, a pipe, wildcards,
  // an empty name and a subfolder path do not.
  const struct {
    QString path;
    bool exists;
  } cases[] = {
      {DataFolder::File("posts.txt"), true},
      {DataFolder::File("POSTS.TXT"), true},
      {DataFolder::File("Posts.Txt"), true},
      {DataFolder::File("posts.txt "), false},
      {DataFolder::File("messages.txt"), false},
      {DataFolder::File("folder"), false},
      {DataFolder::File(".hidden"), false},
      {DataFolder::File("system"), false},
      {DataFolder::File("post*.txt"), false},
      {DataFolder::File("posts.tx?"), false},
      {DataFolder::File("*"), false},
      {DataFolder::File(""), false},
      {DataFolder::File("missing\\posts.txt"), false},
      {dataPath("posts.txt"), false}, // "/" does not separate: the name is the whole path
      {"", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(xfileExists::FileExists(c.path), c.exists) << c.path.toStdString();
}

TEST_F(DataFilesTest, RecordsAreEachFollowedByAnEmptyLine) {
  const QString path = DataFolder::File("posts.txt");
  ASSERT_TRUE(DataFiles::WriteRecords(path, {"a", "b"}));
  EXPECT_EQ(readData("posts.txt"), "a\r\n\r\nb\r\n\r\n");
  QStringList records;
  ASSERT_TRUE(DataFiles::ReadRecords(path, &records));
  EXPECT_EQ(records, QStringList({"a", "b"}));

  // An empty list still leaves the file in place, emptied.
  ASSERT_TRUE(DataFiles::WriteRecords(path, {}));
  EXPECT_TRUE(QFile::exists(dataPath("posts.txt")));
  EXPECT_EQ(readData("posts.txt"), "");
}

TEST_F(DataFilesTest, ReadingSkipsOnlyEmptyAndSingleBlankLines) {
  // A record runs to the next CR LF pair; lines that are empty or hold one blank are dropped, two
  // blanks and lone LFs stay, and the last record needs no terminator.
  const struct {
    QByteArray bytes;
    QStringList records;
  } cases[] = {
      {"", {}},
      {"\r\n", {}},
      {" \r\n\r\n", {}},
      {"  \r\n", {"  "}},
      {" a \r\n", {" a "}},
      {"a\nb\n\n", {"a\nb\n\n"}},
      {"a\r\n\r\n\r\n", {"a"}},
      {"http://x/?a|b\r\n\r\n12\r\n\r\nlast", {"http://x/?a|b", "12", "last"}},
  };
  for (const auto &c : cases) {
    writeData("sizes.txt", c.bytes);
    // The list starts non-empty to show that reading replaces it; a missing file fails and still
    // leaves it empty.
    QStringList records{"stale"};
    ASSERT_TRUE(DataFiles::ReadRecords(DataFolder::File("sizes.txt"), &records));
    EXPECT_EQ(records, c.records) << c.bytes.toStdString();
  }
  QStringList records{"stale"};
  EXPECT_FALSE(DataFiles::ReadRecords(DataFolder::File("missing.txt"), &records));
  EXPECT_TRUE(records.isEmpty());
}

TEST_F(DataFilesTest, MissingFilesGetOneEmptyLine) {
  writeData("messages.txt", "hello|subject\r\n");
  writeData("POSTS.TXT", "a\r\n\r\n");
  writeData(".sizes.txt", "12\r\n\r\n"); // hidden: counts as missing
  ASSERT_TRUE(QDir(dataDir.path()).mkdir("posts2.txt"));
  // A pipe is no file to append to: opening it to write would wait for a reader for ever.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dataPath("sizes.txt")).constData(), 0600), 0);

  DataFiles::CreateMissing(
      {"htmltemp.txt", "messages.txt", "posts.txt", "posts2.txt", ".sizes.txt", "sizes.txt"});

  EXPECT_EQ(readData("htmltemp.txt"), "\r\n");
  EXPECT_EQ(readData("messages.txt"), "hello|subject\r\n");
  // POSTS.TXT already answers for posts.txt, so no second file is made.
  EXPECT_FALSE(QFile::exists(dataPath("posts.txt")));
  EXPECT_TRUE(QFileInfo(dataPath("posts2.txt")).isDir());
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(dataPath("sizes.txt")).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // The hidden file is appended to, not replaced, so its record still reads back alone.
  EXPECT_EQ(readData(".sizes.txt"), "12\r\n\r\n\r\n");
  QStringList records;
  ASSERT_TRUE(DataFiles::ReadRecords(DataFolder::File(".sizes.txt"), &records));
  EXPECT_EQ(records, QStringList{"12"});
}

TEST_F(DataFilesTest, SettingsLiveInTheProductsStore) {
  // A missing key gives the default, a saved empty value comes back empty rather than as the
  // default, and saving makes the program's ini file in the config folder.
  EXPECT_EQ(Settings::Get("data", "lastConvert", "0"), "0");
  ASSERT_TRUE(Settings::Save("data", "lastSubject", ""));
  EXPECT_EQ(Settings::Get("data", "lastSubject", "Type Subject Here"), "");
  EXPECT_TRUE(QFile::exists(configDir.filePath("Postwright.ini")));
}

} // namespace
