#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRect>
#include <QSettings>

#include <functional>
#include <optional>
#include <sys/stat.h>

#include "platform/SettingsStore.h"
#include "platform/UserConfig.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"
#include "support/WriteFailures.h"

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
  // Moves the settings file into a folder of its own and links it from its place: the settings
  // folder still takes the lock, while a save into that folder, once it refuses new files, can
  // only rewrite the file in place. Gives the folder.
  QString sealedFolder() {
    const QString folder = configDir.filePath("sealed");
    const QString target = folder + "/Postwright.ini";
    if (!QFileInfo(ini()).isSymLink()) {
      EXPECT_TRUE(QDir().mkpath(folder));
      QFile::remove(target);
      EXPECT_TRUE(QFile::rename(ini(), target));
      EXPECT_TRUE(QFile::link(target, ini()));
    }
    return folder;
  }
  static QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }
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

// Saves in quick succession that leave the file at the same size: each is read back, and none
// undoes the one before.
TEST_F(SettingsStoreTest, EverySaveIsReadBackWhenTheFileKeepsItsSize) {
  for (int i = 0; i < 50; ++i) {
    const QString value = QString::number(i % 10);
    ASSERT_TRUE(SettingsStore::SaveSetting("Postwright", "data", "lastConvert", value));
    ASSERT_TRUE(SettingsStore::SaveSetting("Postwright", "data", "showHelp", value));
    EXPECT_EQ(SettingsStore::GetSetting("Postwright", "data", "lastConvert", "absent"), value);
    EXPECT_EQ(SettingsStore::GetSetting("Postwright", "data", "showHelp", "absent"), value);
  }
}

// Everything that QSettings itself may have put in the file reads back the same after a save.
TEST_F(SettingsStoreTest, ASaveKeepsWhateverElseTheFileHolds) {
  // Written elsewhere and copied, so that what QSettings keeps in memory of its own writes plays
  // no part: only the file counts.
  const QString written = configDir.filePath("written.ini");
  {
    QSettings settings(written, QSettings::IniFormat);
    settings.setValue("outside any section", "top");
    settings.setValue("General/key", "in a section named General");
    settings.setValue("data/list", QStringList({"a", "b, c", "@at", " padded "}));
    settings.setValue("data/one item", QStringList({"only"}));
    settings.setValue("data/no items", QStringList());
    settings.setValue("data/bytes", QByteArray("\0\x01\xff raw=1;", 10));
    settings.setValue("data/rect", QRect(1, -2, 3, 4));
    settings.setValue("data/number", 42);
    settings.setValue("data/when", QDateTime::fromMSecsSinceEpoch(1234567890123, Qt::UTC));
    settings.setValue("data/nul", QString::fromUtf8("a\0"
                                                    "1b",
                                                    4));
    settings.setValue("data/controls", "\x01"
                                       "9\t\x7f\a");
    settings.setValue("odd section %/key with spaces, = and caf\u00e9 \u20ac", "v");
    settings.setValue("data/nested/key", "deeper");
  }
  ASSERT_TRUE(QFile::rename(written, ini()));
  const auto everything = [this] {
    QMap<QString, QVariant> values;
    const QSettings settings(ini(), QSettings::IniFormat);
    for (const QString &key : settings.allKeys())
      values.insert(key, settings.value(key));
    return values;
  };
  QMap<QString, QVariant> expected = everything();
  ASSERT_EQ(expected.size(), 13);

  ASSERT_TRUE(SettingsStore::SaveSetting("Postwright", "data", "lastSubject", "subject"));
  expected.insert("data/lastSubject", "subject");
  const QMap<QString, QVariant> after = everything();
  EXPECT_EQ(after.keys(), expected.keys()) << iniBytes().toStdString();
  for (auto it = expected.cbegin(); it != expected.cend(); ++it)
    EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
}

// A settings file kept in a dotfiles folder through a link: a save reaches that file, the link
// stays, and a file there that may not be written keeps its content.
TEST_F(SettingsStoreTest, AStoreBehindALinkIsSavedWhereTheLinkLeads) {
  ASSERT_TRUE(QDir(configDir.path()).mkdir("dotfiles"));
  const QString target = configDir.filePath("dotfiles/postwright.ini");
  const QString links[] = {"dotfiles/postwright.ini", target};
  for (const QString &link : links) {
    QFile::remove(target);
    QFile::remove(ini());
    {
      QFile file(target);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("[data]\nkept=k\n");
    }
    ASSERT_TRUE(QFile::link(link, ini()));

    EXPECT_TRUE(SettingsStore::SaveSetting("Postwright", "data", "lastSubject", "new"));
    ASSERT_TRUE(QFileInfo(ini()).isSymLink()) << link.toStdString();
    EXPECT_EQ(QFileInfo(ini()).symLinkTarget(), target);
    const QSettings there(target, QSettings::IniFormat);
    EXPECT_EQ(there.value("data/lastSubject"), "new") << link.toStdString();
    EXPECT_EQ(there.value("data/kept"), "k") << link.toStdString();
    EXPECT_EQ(SettingsStore::GetSetting("Postwright", "data", "lastSubject", "absent"), "new");
    EXPECT_EQ(QDir(configDir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Postwright.ini"});
    EXPECT_EQ(QDir(configDir.filePath("dotfiles")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"postwright.ini"});

    const QByteArray before = iniBytes();
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner));
    EXPECT_FALSE(SettingsStore::SaveSetting("Postwright", "data", "lastSubject", "newer"));
    EXPECT_EQ(iniBytes(), before) << link.toStdString();
    EXPECT_TRUE(QFileInfo(ini()).isSymLink()) << link.toStdString();
  }
}

// Two copies of the program saving at once, or one and an older copy that saves through
// QSettings: every key either of them saved is kept.
TEST_F(SettingsStoreTest, CopiesSavingAtOnceKeepEachOthersKeys) {
  constexpr int Keys = 200;
  const std::function<int(const QString &)> saveSetting = [](const QString &prefix) {
    for (int i = 0; i < Keys; ++i)
      if (!SettingsStore::SaveSetting("Postwright", "data", prefix + QString::number(i),
                                      QString::number(i)))
        return 1;
    return 0;
  };
  const std::function<int(const QString &)> throughQSettings = [this](const QString &prefix) {
    QSettings settings(ini(), QSettings::IniFormat);
    for (int i = 0; i < Keys; ++i) {
      settings.setValue("data/" + prefix + QString::number(i), QString::number(i));
      settings.sync();
      if (settings.status() != QSettings::NoError)
        return 1;
    }
    return 0;
  };
  const struct {
    const char *name;
    std::function<int(const QString &)> first, second;
  } copies[] = {
      {"two copies", saveSetting, saveSetting},
      {"an older copy through QSettings", throughQSettings, saveSetting},
  };
  for (const auto &c : copies) {
    QFile::remove(ini());
    const QList<int> codes =
        InChildrenAtOnce({[&] { return c.first("a"); }, [&] { return c.second("b"); }});
    EXPECT_EQ(codes, QList<int>({0, 0})) << c.name << " (1: a save failed)";
    QStringList lost;
    for (const QString prefix : {"a", "b"})
      for (int i = 0; i < Keys; ++i)
        if (SettingsStore::GetSetting("Postwright", "data", prefix + QString::number(i),
                                      "absent") != QString::number(i))
          lost << prefix + QString::number(i);
    EXPECT_TRUE(lost.isEmpty()) << c.name << ": " << lost.size() << " keys lost";
  }
}

// Another copy in the midst of a save holds the lock: this save gives up rather than write past
// it, and the file stays as it was.
TEST_F(SettingsStoreTest, ASaveFailsAndChangesNothingWhileAnotherHoldsTheLock) {
  ASSERT_TRUE(SettingsStore::SaveSetting("Postwright", "data", "lastSubject", "kept"));
  const QByteArray before = iniBytes();
  {
    QLockFile held(ini() + ".lock");
    ASSERT_TRUE(held.tryLock(0));
    const int code = InChild([] {
      SettingsStore::SetLockWaitForTesting(0);
      return SettingsStore::SaveSetting("Postwright", "data", "lastSubject", "new") ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "1: saved past the lock";
    EXPECT_EQ(iniBytes(), before);
  }
  EXPECT_TRUE(SettingsStore::SaveSetting("Postwright", "data", "lastSubject", "new"));
}

// A settings file of about 8.5 KB, as a user with templates and a long stored message has it.
void fillStore() {
  SettingsStore::Values values;
  for (int i = 0; i < 64; ++i)
    values.append({QString("key%1").arg(i), QString(120, QChar('a' + i % 26))});
  ASSERT_TRUE(SettingsStore::SaveSettings("Postwright", "data", values));
}

// A batch that would make the file longer, with a changed value and a new key.
const SettingsStore::Values Longer = {{"key0", QString(4000, 'x')}, {"added", "new"}};

// The store's save stopped midway by a full disk or a size limit, through the temporary file and
// in place: the save says so and the file keeps every byte.
TEST_F(SettingsStoreTest, ASaveCutShortSaysSoAndLeavesTheFileWhole) {
  for (const bool inPlace : {false, true}) {
    fillStore();
    const QString folder = inPlace ? sealedFolder() : configDir.path();
    const QByteArray before = iniBytes();
    ASSERT_GT(before.size(), 8000);

    const int code = InChild([&] {
      std::optional<FolderRefusingNewFiles> refusing;
      if (inPlace && !refusing.emplace(folder).refuses())
        return 2;
      const FileSizeLimit limit(3000);
      SettingsStore::Failure why = SettingsStore::Failure::None;
      if (SettingsStore::SaveSettings("Postwright", "data", Longer, &why))
        return 1;
      return why == SettingsStore::Failure::NoRoom ? 0 : 3;
    });
    EXPECT_EQ(code, 0) << inPlace
                       << " (1: reported success, 2: the folder took new files, 3: not for room)";
    EXPECT_EQ(iniBytes(), before) << inPlace;
    EXPECT_EQ(filesIn(configDir.path()), QStringList{"Postwright.ini"}) << inPlace;
    EXPECT_EQ(filesIn(folder), QStringList{"Postwright.ini"}) << inPlace;
  }
}

// Later in the same run, reads give what the file holds, and a save that succeeds carries none of
// the failed values into it.
TEST_F(SettingsStoreTest, AFailedSaveIsNeitherReadBackNorCarriedIntoALaterOne) {
  for (const bool inPlace : {false, true}) {
    fillStore();
    const QString folder = inPlace ? sealedFolder() : configDir.path();
    const QString old = SettingsStore::GetSetting("Postwright", "data", "key0", "absent");
    bool saved = true;
    {
      std::optional<FolderRefusingNewFiles> refusing;
      if (inPlace)
        ASSERT_TRUE(refusing.emplace(folder).refuses());
      const FileSizeLimit limit(3000);
      saved = SettingsStore::SaveSettings("Postwright", "data", Longer);
    }
    EXPECT_FALSE(saved) << inPlace;
    for (const bool later : {false, true}) {
      if (later)
        ASSERT_TRUE(SettingsStore::SaveSetting("Postwright", "Settings", "showHelp", "0"));
      EXPECT_EQ(SettingsStore::GetSetting("Postwright", "data", "key0", "absent"), old) << inPlace;
      EXPECT_EQ(SettingsStore::GetSetting("Postwright", "data", "added", "absent"), "absent")
          << inPlace;
    }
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
