/*
 * Checks what closing the main window keeps, for the close box, File, Exit and a TERM signal. Each
 * test reloads the form, changes lists, logins, message, format or subject, and closes it through
 * closeBy. closeBy also checks that the program ends exactly once. The test then reads the data
 * files and settings back, or loads the form again to compare. Several tests make a file
 * unwritable or hold the settings lock, then check the single box, the files still written and the
 * settings left unchanged.
 */
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLockFile>
#include <QTest>
#include <QWindow>
#include <csignal>
#include <optional>

#include "common/Settings.h"
#include "main/Form3.h"
#include "platform/SettingsStore.h"
#include "platform/SkinCompanion.h"
#include "platform/VersionQuery.h"
#include "platform/WebBrowser.h"
#include "shell/Form8.h"
#include "shell/frmSplash.h"
#include "support/WriteFailures.h"
#include "templates/frmCustom.h"
#include "watcher/WatcherFixture.h"

// Closing the main window keeps what the user did, whichever way it closes.
class ShutdownTest : public Form1Test {
protected:
  void SetUp() override {
    Form1Test::SetUp();
    server.route("/thread", Page("Thread", "<p>first post</p>"));
    server.route("/forum", Page("Forum", "<p>log in</p>"));
    loadSettled();
  }
  // Unloads the other windows a test may open and resets the faked system version and the skin
  // companion's call record, so each following test counts from nothing.
  void TearDown() override {
    Forms::Unload<frmCustom>();
    Forms::Unload<Form3>();
    Forms::Unload<Form8>();
    Forms::Unload<frmSplash>();
    VersionQuery::ResetForTesting();
    SkinCompanion::ClearRecord();
    Form1Test::TearDown();
  }

  void go(const QString &address) {
    form().WebBrowser1->Navigate(address);
    // Waits for both the address and "Complete" in status panel 1, so the page has finished
    // loading and not just started.
    ASSERT_TRUE(WaitUntil(
        [&] { return form().WebBrowser1->LocationURL() == address && panel(1) == "Complete"; }));
  }

  // Closes the window the given way and waits until it is gone.
  void closeBy(const std::function<void(Form1 &)> &close) {
    // Counts program ends before the close, so a close that ends the program twice, or not at all,
    // fails.
    const int before = ends.ends;
    close(form());
    ASSERT_TRUE(WaitUntil([&] { return Forms::Loaded<Form1>() == nullptr; }));
    EXPECT_EQ(ends.ends, before + 1) << "the program ends once";
  }

  // The close the window system delivers when the user clicks the close box.
  static void CloseBox(Form1 &f) {
    f.Show();
    // Closing the QWindow rather than the widget delivers the close the way the window system does
    // for a click on the close box. Show first gives the form a window to close.
    f.windowHandle()->close();
  }

  static QByteArray Page(const QByteArray &title, const QByteArray &body) {
    return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body>" + body +
           "</body></html>";
  }
};

TEST_F(ShutdownTest, WhatTheUserDidIsBackAfterARestartWhicheverWayTheWindowCloses) {
  const struct {
    const char *way;
    std::function<void(Form1 &)> close;
  } ways[] = {
      {"close box", CloseBox},
      {"File, Exit", [](Form1 &f) { f.fileMenuItem->Item(3)->trigger(); }},
      {"TERM signal", [](Form1 &) { ::raise(SIGTERM); }},
  };
  for (const auto &way : ways) {
    SCOPED_TRACE(way.way);
    // Each way starts from near-empty list files and a freshly loaded form, so nothing from the
    // previous way is read back.
    for (const char *name : {"posts.txt", "sizes.txt", "posts2.txt"})
      writeData(name, "\r\n");
    Forms::Unload<Form1>();
    loadSettled();
    Form1 &f = form();
    go(thread("/thread"));
    f.cmdAdd->click();
    // lstSizes is read only after status panel 2 reports the response completed, since the sizes
    // expected after the restart come from it.
    ASSERT_TRUE(WaitUntil([&] { return panel(2) == "Response completed"; }));
    const QStringList sizes = f.lstSizes->Items();
    go(thread("/forum"));
    f.cmdAdd2->click();
    f.lstPosts2->SetListIndex(0);
    f.txtUsername->SetText("me");
    f.txtPassword->SetText("secret");
    f.txtMessage->SetText("line one\r\nline two\r\n\r\nlast line");
    f.cmbConvert->SetListIndex(2);

    closeBy(way.close);
    loadSettled();
    Form1 &again = form();
    EXPECT_EQ(again.lstPosts->Items(), QStringList{thread("/thread")});
    EXPECT_EQ(again.lstSizes->Items(), sizes);
    EXPECT_EQ(again.txtMessage->Text(), "line one\r\nline two\r\n\r\nlast line");
    EXPECT_EQ(again.cmbConvert->ListIndex(), 2);
    EXPECT_EQ(again.lstPosts2->Items(), QStringList{thread("/forum")});
    again.lstPosts2->SetListIndex(0);
    EXPECT_EQ(again.txtUsername->Text(), "me");
    EXPECT_EQ(again.txtPassword->Text(), "secret");
    EXPECT_FALSE(readData("posts2.txt").contains("secret"));
  }
}

TEST_F(ShutdownTest, AListFileThatCannotBeWrittenKeepsItsContentAndTheCloseGoesOn) {
  writeData("posts.txt", "http://kept.example/\r\n\r\n");
  // With posts.txt read-only, the close still writes sizes.txt, the logins and the settings, and
  // posts.txt keeps its old entry.
  QFile::setPermissions(dataPath("posts.txt"), QFile::ReadOwner | QFile::ReadGroup);
  Forms::Unload<Form1>();
  loadSettled();
  Form1 &f = form();
  f.lstPosts->AddItem("http://new.example/");
  f.lstSizes->AddItem("42");
  f.lstPosts2->AddItem("http://forum.example/");
  f.txtMessage->SetText("kept");
  closeBy([](Form1 &w) { w.close(); });
  EXPECT_EQ(readData("posts.txt"), "http://kept.example/\r\n\r\n");
  EXPECT_EQ(readData("sizes.txt"), "-\r\n\r\n42\r\n\r\n");
  EXPECT_TRUE(readData("posts2.txt").startsWith("http://forum.example/|"));
  EXPECT_EQ(Settings::Get("data", "lastMessage", "absent"), "kept");
  EXPECT_EQ(Settings::Get("data", "lastConvert", "absent"), "0");
}

TEST_F(ShutdownTest, ALoginFileThatCannotBeWrittenShowsItsBoxAndTheCloseGoesOn) {
  Form1 &f = form();
  f.lstPosts->AddItem("http://watched.example/");
  f.lstSizes->AddItem("7");
  f.txtMessage->SetText("kept too");
  writeData("posts2.txt", "old\r\n\r\n");
  QFile::setPermissions(dataPath("posts2.txt"), QFile::ReadOwner | QFile::ReadGroup);
  const qsizetype before = boxes.boxes.size();
  closeBy([](Form1 &w) { w.close(); });
  ASSERT_EQ(boxes.boxes.size(), before + 1);
  EXPECT_EQ(readData("posts2.txt"), "old\r\n\r\n");
  EXPECT_EQ(readData("sizes.txt"), "7\r\n\r\n");
  EXPECT_EQ(Settings::Get("data", "lastMessage", "absent"), "kept too");
}

TEST_F(ShutdownTest, TheOtherWindowsCloseWithItAndKeepNothingOfTheirs) {
  Form1 &f = form();
  writeData("Help.rtf", "{\\rtf1 Help}");
  f.cmdOptions->click();
  ASSERT_NE(Forms::Loaded<frmCustom>(), nullptr);
  // An unsaved name typed into the template editor must not reach the settings when the close
  // takes the editor down with it.
  Forms::Loaded<frmCustom>()->txtName[3]->SetText("unsaved");
  f.cmdLoad->click();
  ASSERT_NE(Forms::Loaded<Form3>(), nullptr);
  f.aboutMenuItem->Item(0)->trigger();
  ASSERT_NE(Forms::Loaded<Form8>(), nullptr);
  closeBy([](Form1 &w) { w.close(); });
  EXPECT_EQ(Forms::Loaded<frmCustom>(), nullptr);
  EXPECT_EQ(Forms::Loaded<Form3>(), nullptr);
  EXPECT_EQ(Forms::Loaded<Form8>(), nullptr);
  EXPECT_EQ(Settings::Get("data", "cust01Name", "absent"), "absent");
}

// The splash, loaded and hidden since start-up, goes with the main window, and the skin
// companion gets its closing call whatever the system's version.
TEST_F(ShutdownTest, TheCloseUnloadsTheSplashAndMakesTheCompanionsClosingCall) {
  const struct {
    const char *name;
    uint32_t major;
  } systems[] = {{"Windows XP", 5}, {"Windows 10", 10}};
  for (const auto &s : systems) {
    SCOPED_TRACE(s.name);
    Forms::Unload<Form1>();
    VersionQuery::SetForTesting(1, VersionQuery::PlatformNT, s.major, 0);
    // The splash is loaded and hidden before the main form loads, as at start-up.
    Forms::Load<frmSplash>().Hide();
    loadSettled();
    // Cleared after loading so the record holds only calls made by the close. Exactly one is
    // expected for each system version, with operation 6.
    SkinCompanion::ClearRecord();
    closeBy(CloseBox);
    EXPECT_EQ(Forms::Loaded<frmSplash>(), nullptr);
    ASSERT_EQ(SkinCompanion::Record().size(), 1);
    EXPECT_EQ(SkinCompanion::Record()[0].operation, 6);
  }
}

// A close whose settings file will not keep the message says so in one box that names what is
// lost and why, whichever way the close comes; the close goes on, writes the data files and ends
// the program. Keys typed into the subject meanwhile save without a word, and the box names the
// subject too. Another copy's lock is waited for once.
TEST_F(ShutdownTest, ACloseThatCannotKeepTheMessageSaysSoInOneBox) {
  // Three causes stop the settings write: a 30000-byte file size limit, a lock held by another
  // QLockFile, and a read-only file. With the size limit only the 40000-character message fails,
  // so format index 2 and "!old subject" are kept and the box names the message alone. A lock or a
  // read-only file loses all three values.
  enum class Cause { SizeLimit, LockHeld, ReadOnly };
  const QString lostMessage = "your message; it";
  const QString lostAll = "your message, its format and its subject; they";
  const struct {
    const char *name;
    Cause cause;
    QString lost, error;
  } causes[] = {
      {"a size limit", Cause::SizeLimit, lostMessage,
       "61\r\nDisk full: the settings file cannot grow"},
      {"another copy's lock", Cause::LockHeld, lostAll,
       "70\r\nPermission denied: another copy of Postwright is writing the settings file"},
      {"a read-only file", Cause::ReadOnly, lostAll,
       "70\r\nPermission denied: the settings file or its folder cannot be written"},
  };
  const struct {
    const char *way;
    std::function<void(Form1 &)> close;
  } ways[] = {
      {"close box", CloseBox},
      {"TERM signal", [](Form1 &) { ::raise(SIGTERM); }},
  };
  const QString ini = configDir.filePath("Postwright.ini");
  const QString message = "A long message " + QString(40000, 'm');
  for (const auto &c : causes) {
    for (const auto &way : ways) {
      SCOPED_TRACE(std::string(c.name) + ", " + way.way);
      // Write access is restored and the keys reseeded first, because the previous read-only pass
      // left the file unwritable.
      QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
      ASSERT_TRUE(Settings::Save("data", "lastMessage", "old message"));
      ASSERT_TRUE(Settings::Save("data", "lastConvert", "0"));
      ASSERT_TRUE(Settings::Save("data", "lastSubject", "old subject"));
      for (const char *name : {"posts.txt", "sizes.txt"})
        writeData(name, "\r\n");
      Forms::Unload<Form1>();
      loadSettled();
      Form1 &f = form();
      f.Show();
      f.lstPosts->AddItem("http://watched.example/");
      f.lstSizes->AddItem("7");
      f.cmbConvert->SetListIndex(2);
      QApplication::clipboard()->setText(message);
      f.txtMessage->setFocus();
      // Select all, then paste, replaces the message through the clipboard as a user would; the
      // assertion confirms the whole text arrived.
      QTest::keyClick(f.txtMessage, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(f.txtMessage, Qt::Key_V, Qt::ControlModifier);
      ASSERT_EQ(f.txtMessage->Text(), message);
      boxes.boxes.clear();

      std::optional<QLockFile> held;
      std::optional<FileSizeLimit> limit;
      if (c.cause == Cause::LockHeld) {
        held.emplace(ini + ".lock");
        ASSERT_TRUE(held->tryLock(0));
        // The test holds the settings lock itself and sets the store's lock wait to 0, so the
        // close meets a lock it cannot take.
        SettingsStore::SetLockWaitForTesting(0);
      } else if (c.cause == Cause::ReadOnly) {
        ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner));
      }
      if (c.cause == Cause::SizeLimit)
        limit.emplace(30000);
      // The subject key is typed while the store already fails, and its save must show no box.
      // With the cursor at the start, a successful save gives "!old subject".
      QTest::keyClicks(f.txtSubject, "!");
      EXPECT_TRUE(boxes.boxes.isEmpty()) << "a box for a key of the subject";
      const int waits = SettingsStore::LockWaitsForTesting();
      closeBy(way.close);
      // The lock is waited for exactly once in the lock case and never otherwise.
      EXPECT_EQ(SettingsStore::LockWaitsForTesting() - waits, c.cause == Cause::LockHeld ? 1 : 0);
      // The limit and the lock are released before the settings are read back, so the checks below
      // run without them.
      limit.reset();
      held.reset();
      SettingsStore::SetLockWaitForTesting(-1);

      ASSERT_EQ(boxes.boxes.size(), 1);
      // For the size limit, the prompt reads "There was an error saving your message; it will not
      // be there at the next start.", then a blank line, then "Error Number 61" and its reason.
      EXPECT_EQ(boxes.boxes[0].prompt, "There was an error saving " + c.lost +
                                           " will not be there at the next start.\r\n\r\n"
                                           "Error Number " +
                                           c.error);
      EXPECT_EQ(boxes.boxes[0].buttons, vbOKOnly | vbExclamation);
      EXPECT_EQ(boxes.boxes[0].title, "Postwright");
      EXPECT_EQ(readData("posts.txt"), "http://watched.example/\r\n\r\n");
      EXPECT_EQ(readData("sizes.txt"), "7\r\n\r\n");
      EXPECT_EQ(Settings::Get("data", "lastMessage", "absent"), "old message");
      // These two keys show what the failing close still wrote: only with the size limit do the
      // new "2" and "!old subject" reach the file.
      EXPECT_EQ(Settings::Get("data", "lastConvert", "absent"), c.lost == lostAll ? "0" : "2");
      EXPECT_EQ(Settings::Get("data", "lastSubject", "absent"),
                c.lost == lostAll ? "old subject" : "!old subject");
    }
  }
}

// Some keep the settings file read-only on purpose, and another copy may hold it locked: a close
// names only what it would have kept, and one with nothing new ends without a box. A value the
// file holds already is not written, so it waits for no lock.
TEST_F(ShutdownTest, ACloseNamesOnlyWhatIsLost) {
  // Each case pairs a change made before the close with the words the box must name; an empty text
  // means no box. Every case runs once with the file read-only and once with its lock held.
  const struct {
    const char *name;
    bool keysStored;
    std::function<void(Form1 &)> change;
    QString lost; // empty: no box
  } cases[] = {
      {"nothing changed, keys stored", true, [](Form1 &) {}, ""},
      {"nothing changed, no keys stored", false, [](Form1 &) {}, ""},
      {"a subject typed", true, [](Form1 &f) { QTest::keyClicks(f.txtSubject, "!"); },
       "the subject of your message; it"},
      {"a subject typed and taken back", true,
       [](Form1 &f) {
         // Typing and then deleting one character leaves the subject as stored, so the close has
         // nothing new to name.
         QTest::keyClicks(f.txtSubject, "!");
         QTest::keyClick(f.txtSubject, Qt::Key_Backspace);
       },
       ""},
      {"a format chosen", false, [](Form1 &f) { f.cmbConvert->SetListIndex(1); },
       "the format of your message; it"},
      {"a format chosen and a subject typed", true,
       [](Form1 &f) {
         f.cmbConvert->SetListIndex(1);
         QTest::keyClicks(f.txtSubject, "!");
       },
       "the format and the subject of your message; they"},
  };
  const QString ini = configDir.filePath("Postwright.ini");
  const auto readIni = [&] {
    QFile file(ini);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
  };
  for (const bool locked : {false, true}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(locked ? "locked, " : "read-only, ") + c.name);
      QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
      // The file is removed and rebuilt with showHelp and, where the case says so, the three
      // message keys, so each case starts from a known file.
      QFile::remove(ini);
      ASSERT_TRUE(Settings::Save("Settings", "showHelp", "0"));
      if (c.keysStored) {
        ASSERT_TRUE(Settings::Save("data", "lastMessage", "stored message"));
        ASSERT_TRUE(Settings::Save("data", "lastConvert", "0"));
        ASSERT_TRUE(Settings::Save("data", "lastSubject", "stored subject"));
      }
      std::optional<QLockFile> held;
      if (locked) {
        held.emplace(ini + ".lock");
        ASSERT_TRUE(held->tryLock(0));
        SettingsStore::SetLockWaitForTesting(0);
      } else {
        ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner));
      }
      const QByteArray stored = readIni();
      Forms::Unload<Form1>();
      loadSettled();
      Form1 &f = form();
      f.Show();
      activate(f);
      // Clicking into the subject and pressing End puts typed characters after the stored subject.
      QTest::mouseClick(f.txtSubject, Qt::LeftButton);
      QTest::keyClick(f.txtSubject, Qt::Key_End);
      c.change(f);
      boxes.boxes.clear();
      const int waits = SettingsStore::LockWaitsForTesting();
      closeBy(CloseBox);
      SettingsStore::SetLockWaitForTesting(-1);
      if (c.lost.isEmpty()) {
        EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.boxes.value(0).prompt.toStdString();
      } else {
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_TRUE(boxes.boxes[0].prompt.startsWith("There was an error saving " + c.lost +
                                                     " will not be there at the next start."))
            << boxes.boxes[0].prompt.toStdString();
      }
      // The lock is skipped only when every key is already stored and nothing changed. With the
      // keys absent, the close waits once even though it shows no box.
      if (locked)
        EXPECT_EQ(SettingsStore::LockWaitsForTesting() - waits,
                  c.keysStored && c.lost.isEmpty() ? 0 : 1);
      // In every case the file stays byte for byte as it was before the form loaded.
      EXPECT_EQ(readIni(), stored);
    }
  }
  // Gives write access back, since the read-only cases leave the file unwritable.
  QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
}
