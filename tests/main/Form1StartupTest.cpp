/*
 * Starts the main window against a fresh data folder and settings and checks what start-up
 * creates, reads and shows: each data file, the lists filled from them, the stored subject,
 * message and format, and the format list. The last test fills the folder with a directory, pipes
 * and an endless device, then points the data folder at a missing path, and requires the window to
 * load both times while leaving those entries as they were.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "common/Settings.h"
#include "platform/DataFolder.h"
#include "platform/DataProtection.h"
#include "platform/VersionInfo.h"
#include "support/Fixtures.h"
#include "support/MainWindow.h"

namespace {
// The data files start-up creates; on a first run each holds a single CRLF.
const QStringList DataFileNames = {"htmltemp.txt", "messages.txt", "posts.txt", "posts2.txt",
                                   "sizes.txt"};

} // namespace

using StartupTest = MainWindowTest;

TEST_F(StartupTest, FirstRunInAnEmptyFolder) {
  Form1 &f = load();

  for (const QString &name : DataFileNames)
    EXPECT_EQ(readData(name), QByteArray("\r\n")) << name.toStdString();
  EXPECT_EQ(f.lstPosts->ListCount(), 0);
  EXPECT_EQ(f.lstSizes->ListCount(), 0);
  EXPECT_EQ(f.lstPosts2->ListCount(), 0);
  EXPECT_EQ(f.lstLogins->ListCount(), 0);

  EXPECT_EQ(f.txtSubject->Text(), "Type Subject Here");
  // The subject hint is written back to settings; the default shows whether anything was stored at
  // all.
  EXPECT_EQ(Settings::Get("data", "lastSubject", "absent"), "Type Subject Here");
  // The default message is checked by its length of 332 and its two ends rather than in full.
  EXPECT_EQ(f.txtMessage->Text().size(), 332);
  EXPECT_TRUE(f.txtMessage->Text().startsWith("Type your first message here.  \r\n\r\n"));
  EXPECT_TRUE(f.txtMessage->Text().endsWith("value in the drop down box above.\r\n"));

  EXPECT_EQ(ComboItems(*f.cmbConvert), QStringList({"text", "html", "ubb", "ezboard"}));
  EXPECT_EQ(f.cmbConvert->ListIndex(), 0);
  EXPECT_EQ(f.cmbConvert->Text(), "text");

  EXPECT_EQ(f.Caption(), "Postwright by Tandrel Group");
  EXPECT_EQ(f.Command1->Caption(), "Visit " + VersionInfo::Comments());
  EXPECT_EQ(f.StatusBar1->PanelCount(), 3);
  EXPECT_EQ(f.Check1->Value(), 1);
  EXPECT_TRUE(f.Frame4->Visible());
  EXPECT_FALSE(f.Frame3->Visible());
  EXPECT_FALSE(f.txtUsername->Enabled());
  EXPECT_FALSE(f.txtPassword->Enabled());
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(StartupTest, ExistingFilesKeepTheirContentAndFillTheLists) {
  writeData("posts.txt", "a\r\n\r\nb\r\n\r\na\r\n\r\n");
  writeData("sizes.txt", "100\r\n\r\n \r\n200\r\n");
  // The password is stored protected, and the login list shows it unprotected.
  const QString protectedPassword = DataProtection::Protect("s3cret|x");
  ASSERT_FALSE(protectedPassword.isEmpty());
  writeData("posts2.txt", ("f1|u1|p1\r\n\r\nf2\r\n\r\nf3|u3\r\n\r\nf4|u4|" + protectedPassword +
                           "\r\n\r\nf5|u|p|x\r\n")
                              .toUtf8());

  Form1 &f = load();

  EXPECT_EQ(f.lstPosts->Items(), QStringList({"a", "b", "a"}));
  // A size missing at the end of the file counts as not measured: each thread keeps its place.
  EXPECT_EQ(f.lstSizes->Items(), QStringList({"100", "200", "-"}));
  EXPECT_EQ(f.lstPosts2->Items(), QStringList({"f1", "f2", "f3", "f4", "f5"}));
  // Missing parts show as empty: a forum alone gives "|", and a forum with only a username gives
  // "u3|".
  EXPECT_EQ(f.lstLogins->Items(), QStringList({"u1|p1", "|", "u3|", "u4|s3cret|x", "u%7Cp|x"}));
  // Reading does not rewrite posts.txt, duplicate entries included.
  EXPECT_EQ(readData("posts.txt"), QByteArray("a\r\n\r\nb\r\n\r\na\r\n\r\n"));
  EXPECT_EQ(f.lstPosts2->ListIndex(), -1);
}

TEST_F(StartupTest, StoredMessageAndSubject) {
  struct Case {
    const char *stored;
    bool keepsHint;
  } cases[] = {{"", true}, {" ", true}, {"  ", false}, {"one\r\ntwo\r\n", false}};
  for (const Case &c : cases) {
    Settings::Save("data", "lastMessage", c.stored);
    // An empty stored subject is shown and kept empty, not replaced by the hint.
    Settings::Save("data", "lastSubject", "");
    Form1 &f = load();
    if (c.keepsHint)
      EXPECT_EQ(f.txtMessage->Text().size(), 332) << c.stored;
    else
      EXPECT_EQ(f.txtMessage->Text(), QString(c.stored));
    EXPECT_EQ(f.txtSubject->Text(), "");
    EXPECT_EQ(Settings::Get("data", "lastSubject", "absent"), "");
    Forms::Unload<Form1>();
  }
}

TEST_F(StartupTest, LastConvertSelectsOnlyAValidIndex) {
  const struct {
    const char *stored;
    int index;
  } cases[] = {{"0", 0},  {"2", 2},   {"3", 3}, {"-1", -1}, {"4", 0},   {"9", 0},
               {"-2", 0}, {"abc", 0}, {"", 0},  {" 2", 0},  {"2.0", 0}, {"99999999999", 0}};
  // Only the exact text of 0 to 3, or -1, is taken; -1 leaves no format chosen and the box text
  // empty, and anything else, out of range, padded, decimal, not a number or too large for an
  // integer, falls back to 0.
  for (const auto &c : cases) {
    Settings::Save("data", "lastConvert", c.stored);
    Form1 &f = load();
    EXPECT_EQ(f.cmbConvert->ListIndex(), c.index) << c.stored;
    if (c.index == -1)
      EXPECT_EQ(f.cmbConvert->Text(), "");
    Forms::Unload<Form1>();
  }
}

TEST_F(StartupTest, StoredTemplateNamesShapeTheFormatList) {
  // An empty ubbName drops that format, and cust02Name adds "mine" at the end of the list.
  Settings::Save("data", "ubbName", "");
  Settings::Save("data", "cust02Name", "mine");
  Form1 &f = load();
  EXPECT_EQ(ComboItems(*f.cmbConvert), QStringList({"text", "html", "ezboard", "mine"}));
  EXPECT_EQ(f.cmbConvert->Text(), "text");
}

TEST_F(StartupTest, EveryKeystrokeInTheSubjectIsStored) {
  Form1 &f = load();
  // SetText stores the subject at once, the empty text included.
  f.txtSubject->SetText("Hello");
  EXPECT_EQ(Settings::Get("data", "lastSubject", ""), "Hello");
  f.txtSubject->SetText("");
  EXPECT_EQ(Settings::Get("data", "lastSubject", "absent"), "");
}

TEST_F(StartupTest, ALongStoredSubjectAndMessageAreShownAndKeptWhole) {
  // Texts of more than a hundred thousand characters must come back whole, from settings and into
  // them.
  const QString subject = QString(100000, 's') + "end";
  const QString message = "first\r\n" + QString(200000, 'm') + "\r\n";
  Settings::Save("data", "lastSubject", subject);
  Settings::Save("data", "lastMessage", message);
  Form1 &f = load();
  EXPECT_EQ(f.txtSubject->Text(), subject);
  EXPECT_EQ(f.txtMessage->Text(), message);
  f.txtSubject->SetText(subject + "!");
  EXPECT_EQ(Settings::Get("data", "lastSubject", ""), subject + "!");
}

TEST_F(StartupTest, UnusableDataFilesNeverStopTheStartUp) {
  // A folder where posts.txt cannot be a file, pipes that would block whoever opens them, an
  // endless device, and a data folder that does not exist at all.
  ASSERT_TRUE(QDir(dataDir.path()).mkdir("posts.txt"));
  writeData("posts2.txt", "f1|u1|p1\r\n");
  ASSERT_EQ(::mkfifo(QFile::encodeName(dataPath("messages.txt")).constData(), 0600), 0);
  // A link to /dev/zero makes a sizes.txt that never ends; the sizes list must stay empty and the
  // link must still be there afterwards.
  ASSERT_TRUE(QFile::link("/dev/zero", dataPath("sizes.txt")));
  // The settings and key files are pipes too; the subject still shows its hint, so stored settings
  // count as absent.
  ASSERT_EQ(::mkfifo(QFile::encodeName(configDir.filePath("Postwright.ini")).constData(), 0600), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(configDir.filePath("Postwright.key")).constData(), 0600), 0);
  Form1 &f = load();
  EXPECT_EQ(f.lstPosts->ListCount(), 0);
  EXPECT_EQ(f.lstPosts2->Items(), QStringList({"f1"}));
  EXPECT_EQ(f.lstLogins->Items(), QStringList({"u1|p1"}));
  EXPECT_EQ(f.lstSizes->ListCount(), 0);
  EXPECT_EQ(f.txtSubject->Text(), "Type Subject Here");
  EXPECT_TRUE(QFileInfo(dataPath("sizes.txt")).isSymLink());
  for (const QString &pipe : {dataPath("messages.txt"), configDir.filePath("Postwright.ini"),
                              configDir.filePath("Postwright.key")}) {
    // lstat looks at the entry itself, so this checks that start-up did not replace the pipes with
    // regular files.
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << pipe.toStdString();
  }
  Forms::Unload<Form1>();

  // The data folder now points at a path whose parent does not exist; the second load must still
  // come up with empty lists and the default subject.
  DataFolder::SetForTesting(dataDir.filePath("missing/folder"));
  Form1 &g = load();
  EXPECT_EQ(g.lstPosts->ListCount(), 0);
  EXPECT_EQ(g.txtSubject->Text(), "Type Subject Here");
}
