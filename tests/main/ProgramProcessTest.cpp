#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/LocalHttpServer.h"

// The program itself, started as a user starts it, in a folder of its own: its data files lie
// beside it and its settings under the test's configuration folder.
class ProgramProcessTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    program = folder.filePath("postwright");
    ASSERT_TRUE(QFile::copy(QStringLiteral(POSTWRIGHT_PROGRAM), program));
    QSettings ini(folder.filePath("config/Postwright/Postwright.ini"), QSettings::IniFormat);
    ini.setValue("Settings/showHelp", "0");
    ini.setValue("data/lastMessage", "line one\r\nline two");
  }

  void TearDown() override {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(10000);
    }
  }

  void write(const QString &name, const QByteArray &bytes) {
    QFile f(folder.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray read(const QString &name) {
    QFile f(folder.filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
  }

  // Starts the program and waits until its main window has loaded: the load makes the missing
  // scratch file.
  void start() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(folder.filePath("htmltemp.txt")); }, 60000))
        << "the main window did not load";
  }

  QTemporaryDir folder;
  QString program;
  QProcess process;
};

TEST_F(ProgramProcessTest, AStopSignalRunsTheCloseAndEndsTheProgram) {
  // Lists as an older version left them: the close writes them anew, with the blank lines.
  write("posts.txt", "http://forum.example/t/1\r\nhttp://forum.example/t/2\r\n");
  write("sizes.txt", "100\r\n200\r\n");
  for (const char *name : {"messages.txt", "posts2.txt"})
    write(name, "\r\n");
  start();
  process.terminate();
  ASSERT_TRUE(WaitUntil([&] { return process.state() == QProcess::NotRunning; }, 60000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
  EXPECT_EQ(read("posts.txt"), "http://forum.example/t/1\r\n\r\nhttp://forum.example/t/2\r\n\r\n");
  EXPECT_EQ(read("sizes.txt"), "100\r\n\r\n200\r\n\r\n");
  QSettings ini(folder.filePath("config/Postwright/Postwright.ini"), QSettings::IniFormat);
  EXPECT_EQ(ini.value("data/lastConvert").toString(), "0");
  EXPECT_EQ(ini.value("data/lastMessage").toString(), "line one\r\nline two");
}

// The close may wait on a box; a second stop signal meanwhile ends the program at once. What the
// close wrote before the box stays, and no file is cut or left half-made.
TEST_F(ProgramProcessTest, ASecondStopSignalDuringTheCloseEndsTheProgramAtOnce) {
  write("posts.txt", "http://forum.example/t/1\r\n");
  write("sizes.txt", "100\r\n");
  write("posts2.txt", "http://forum.example/|me|pw\r\n\r\n");
  write("messages.txt", "\r\n");
  // The login file that the close cannot write: its box waits for a click.
  ASSERT_TRUE(QFile::setPermissions(folder.filePath("posts2.txt"), QFile::ReadOwner));
  start();
  const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
  process.terminate();
  ASSERT_TRUE(
      WaitUntil([&] { return read("posts.txt") == "http://forum.example/t/1\r\n\r\n"; }, 60000))
      << "the close did not write the watched threads";
  ASSERT_EQ(process.state(), QProcess::Running) << "the close did not wait on its box";
  process.terminate();
  ASSERT_TRUE(WaitUntil([&] { return process.state() == QProcess::NotRunning; }, 10000))
      << "the second signal did not end the program";
  EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
  EXPECT_EQ(read("posts2.txt"), "http://forum.example/|me|pw\r\n\r\n");
  EXPECT_EQ(read("sizes.txt"), "100\r\n");
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), files);
}
