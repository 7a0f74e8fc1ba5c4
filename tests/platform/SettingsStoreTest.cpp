#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include "platform/SettingsStore.h"
#include "platform/UserConfig.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"

namespace {

class SettingsStoreTest : public TestEnv {
protected:
  QString ini() const { return configDir.filePath("Postwright.ini"); }
  QByteArray iniBytes() const {
    QFile file(ini());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Takes the user's write permission from the settings file.
  void makeReadOnly() { ASSERT_EQ(::chmod(QFile::encodeName(ini()).constData(), 0400), 0); }
  void expectUntouched(const QByteArray &before) {
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(ini()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0400u);
    EXPECT_EQ(iniBytes(), before);
  }
};

TEST_F(SettingsStoreTest, ValuesComeBackExactly) {
  const QString values[] = {
      "",
      " ",
      "  padded  ",
      "a,b, c",
      "@Variant(x)",
      "@",
      "\"quoted\" and 'single'",
      "<a href='",
      "[url=",
      "line one\r\nline two\r\n",
      "\r",
      "semi;colon = equals # hash",
      "back\\slash and /slash",
      "%41%",
      QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"),
  };
  for (const QString &value : values) {
    ASSERT_TRUE(SettingsStore::SaveSetting("Postwright", "data", "lastMessage", value));
    EXPECT_EQ(SettingsStore::GetSetting("Postwright", "data", "lastMessage", "default"), value)
        << value.toStdString();
  }
}

TEST_F(SettingsStoreTest, OnlyAnAbsentKeyGivesTheDefault) {
  EXPECT_EQ(SettingsStore::GetSetting("Postwright", "data", "lastSubject", "Type Subject Here"),
            "Type Subject Here");
  ASSERT_TRUE(SettingsStore::SaveSetting("Postwright", "data", "lastSubject", ""));
  EXPECT_EQ(SettingsStore::GetSetting("Postwright", "data", "lastSubject", "Type Subject Here"),
            "");
}

TEST_F(SettingsStoreTest, SectionsAndApplicationsAreSeparate) {
  ASSERT_TRUE(SettingsStore::SaveSetting("Postwright", "data", "showHelp", "data value"));
  ASSERT_TRUE(SettingsStore::SaveSetting("Postwright", "Settings", "showHelp", "0"));
  ASSERT_TRUE(SettingsStore::SaveSetting("Other", "Settings", "showHelp", "other"));
  EXPECT_EQ(SettingsStore::GetSetting("Postwright", "data", "showHelp", "1"), "data value");
  EXPECT_EQ(SettingsStore::GetSetting("Postwright", "Settings", "showHelp", "1"), "0");
  EXPECT_EQ(SettingsStore::GetSetting("Other", "Settings", "showHelp", "1"), "other");
  EXPECT_EQ(SettingsStore::GetSetting("Other", "data", "showHelp", "1"), "1");
}

TEST_F(SettingsStoreTest, WritesReachTheUsersFileAtOnce) {
  ASSERT_TRUE(SettingsStore::SaveSetting("Postwright", "Settings", "showHelp", "0"));
  QFile file(configDir.filePath("Postwright.ini"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray ini = file.readAll();
  EXPECT_TRUE(ini.contains("[Settings]")) << ini.toStdString();
  EXPECT_TRUE(ini.contains("showHelp=0")) << ini.toStdString();
}

TEST_F(SettingsStoreTest, ReportsAStoreThatCannotBeWritten) {
  UserConfig::SetForTesting(UnmakeableFolder(configDir));
  EXPECT_FALSE(SettingsStore::SaveSetting("Postwright", "data", "lastSubject", "x"));
  EXPECT_EQ(SettingsStore::GetSetting("Postwright", "data", "lastSubject", "default"), "default");
}

TEST_F(SettingsStoreTest, AFileTheUserMayNotWriteKeepsItsContentAndMode) {
  ASSERT_TRUE(SettingsStore::SaveSetting("Postwright", "data", "lastSubject", "kept"));
  const QByteArray before = iniBytes();
  makeReadOnly();

  EXPECT_FALSE(SettingsStore::SaveSetting("Postwright", "data", "lastSubject", "new"));
  EXPECT_EQ(SettingsStore::GetSetting("Postwright", "data", "lastSubject", "default"), "kept");
  expectUntouched(before);
}

TEST_F(SettingsStoreTest, AStoreThatIsNoRegularFileIsNeitherReadNorReplaced) {
  const QString ini = configDir.filePath("Postwright.ini");
  for (const bool pipe : {true, false}) {
    if (pipe)
      ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    else
      ASSERT_TRUE(QDir().mkdir(ini));
    EXPECT_EQ(SettingsStore::GetSetting("Postwright", "data", "lastSubject", "default"), "default");
    EXPECT_FALSE(SettingsStore::SaveSetting("Postwright", "data", "lastSubject", "x"));
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(ini).constData(), &st), 0);
    EXPECT_EQ(S_ISFIFO(st.st_mode), pipe);
    EXPECT_EQ(S_ISDIR(st.st_mode), !pipe);
    if (pipe)
      ASSERT_TRUE(QFile::remove(ini));
  }
}

// What the section "data" and its neighbour hold, as the store reads them back.
QStringList storedData() {
  QStringList values;
  for (const char *key : {"kept", "first", "empty", "new"})
    values << SettingsStore::GetSetting("Postwright", "data", key, "absent");
  values << SettingsStore::GetSetting("Postwright", "Settings", "first", "absent");
  return values;
}

const SettingsStore::Values Batch = {{"first", "one"}, {"empty", ""}, {"new", " padded "}};

TEST_F(SettingsStoreTest, ABatchIsStoredWhole) {
  ASSERT_TRUE(SettingsStore::SaveSetting("Postwright", "data", "kept", "k"));
  ASSERT_TRUE(SettingsStore::SaveSetting("Postwright", "data", "first", "old"));
  ASSERT_TRUE(SettingsStore::SaveSetting("Postwright", "Settings", "first", "other section"));

  ASSERT_TRUE(SettingsStore::SaveSettings("Postwright", "data", Batch));
  EXPECT_EQ(storedData(), QStringList({"k", "one", "", " padded ", "other section"}));
}

// A store that refuses the batch keeps every value it held and gains no key: never a mix of old
// and new. Once the file may be written again, the same batch goes in whole.
TEST_F(SettingsStoreTest, ABatchTheFileRefusesChangesNothing) {
  ASSERT_TRUE(SettingsStore::SaveSetting("Postwright", "data", "kept", "k"));
  ASSERT_TRUE(SettingsStore::SaveSetting("Postwright", "data", "first", "old"));
  const QByteArray before = iniBytes();
  makeReadOnly();

  EXPECT_FALSE(SettingsStore::SaveSettings("Postwright", "data", Batch));
  EXPECT_EQ(storedData(), QStringList({"k", "old", "absent", "absent", "absent"}));
  expectUntouched(before);

  ASSERT_EQ(::chmod(QFile::encodeName(ini()).constData(), 0600), 0);
  EXPECT_TRUE(SettingsStore::SaveSettings("Postwright", "data", Batch));
  EXPECT_EQ(storedData(), QStringList({"k", "one", "", " padded ", "absent"}));
}

} // namespace
