/*
 * Tests DataProtection, where Protect seals a string as the mark followed by Base64 and Unprotect
 * writes the plain text back through a pointer, returning false for any text it did not make. The
 * key lives in the current UserConfig folder, which each test points elsewhere with
 * UserConfig::SetForTesting to act as another user or to plant a broken key file. The first
 * Protect makes a 32-byte key file with owner-only permissions. A key file found unusable is left
 * exactly as it was, and that failure holds for the rest of the run.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/DataProtection.h"
#include "platform/UserConfig.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"

namespace {

using DataProtectionTest = TestEnv;

// ASSERT_TRUE in a void helper only returns from the helper, so a failed open skips the write but
// lets the calling test go on.
void writeKeyFile(const QString &path, const QByteArray &bytes) {
  QFile key(path);
  ASSERT_TRUE(key.open(QIODevice::WriteOnly));
  key.write(bytes);
}

TEST_F(DataProtectionTest, ProtectedTextIsTheMarkAndBase64AndComesBack) {
  const QRegularExpression base64("^pw1:[A-Za-z0-9+/]+={0,2}$");
  const QString secrets[] = {
      "",
      "secret",
      " padded ",
      "with|bar\r\nand line",
      QString::fromUtf8("p\xc3\xa4ss \xf0\x9f\x94\x91"),
      QString(500, 'x'),
  };
  for (const QString &secret : secrets) {
    const QString sealed = DataProtection::Protect(secret);
    EXPECT_TRUE(base64.match(sealed).hasMatch()) << sealed.toStdString();
    EXPECT_NE(sealed, secret);
    // The out value starts non-empty so a successful Unprotect must overwrite it, even for the
    // empty secret.
    QString plain = "stale";
    ASSERT_TRUE(DataProtection::Unprotect(sealed, &plain)) << secret.toStdString();
    EXPECT_EQ(plain, secret);
  }
}

TEST_F(DataProtectionTest, TextMadeWithoutTheMarkByEarlierVersionsStillOpens) {
  const QString sealed = DataProtection::Protect("secret");
  ASSERT_TRUE(sealed.startsWith(DataProtection::Mark));
  QString plain;
  // Dropping the mark's length leaves bare Base64, which Unprotect still has to open.
  ASSERT_TRUE(DataProtection::Unprotect(sealed.mid(DataProtection::Mark.size()), &plain));
  EXPECT_EQ(plain, "secret");
}

TEST_F(DataProtectionTest, RejectsTextItDidNotMake) {
  const QString sealed = DataProtection::Protect("secret");
  QString tampered = sealed;
  // Swapping one character after the mark between 'A' and 'B' keeps the text valid Base64 but
  // changes the sealed bytes, so only the tag check can reject it.
  tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
  const QString rejected[] = {
      "",
      "hunter2",
      "not base64!",
      "c2hvcnQ=", // valid Base64, too short to hold a nonce and a tag
      "pw1:",
      "pw1:pw1:" + sealed.mid(4),
      QString(sealed).insert(8, "\r\n"),
      tampered,
      sealed.left(sealed.size() - 4),
  };
  for (const QString &text : rejected) {
    QString plain = "untouched";
    EXPECT_FALSE(DataProtection::Unprotect(text, &plain)) << text.toStdString();
  }
}

TEST_F(DataProtectionTest, KeyIsMadeOncePrivateAndKeptPerUser) {
  const QString sealed = DataProtection::Protect("secret");
  const QFileInfo key(configDir.filePath("Postwright.key"));
  ASSERT_TRUE(key.exists());
  EXPECT_EQ(key.size(), 32);
  // Made whole in place: no temporary file beside it.
  EXPECT_EQ(QDir(configDir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"Postwright.key"});
  // For a file the test owns, Qt's user bits mirror the owner bits, so after masking them off
  // exactly owner read and write must remain, with nothing for group or others.
  EXPECT_EQ(key.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
            QFile::ReadOwner | QFile::WriteOwner);

  QTemporaryDir otherUser;
  // A second folder stands for another user: whatever key Unprotect finds or makes there cannot
  // open text sealed under the first key.
  UserConfig::SetForTesting(otherUser.path());
  QString plain;
  EXPECT_FALSE(DataProtection::Unprotect(sealed, &plain));

  // Back to the first user, as on the next run: the key is read from its file.
  UserConfig::SetForTesting(configDir.path());
  ASSERT_TRUE(DataProtection::Unprotect(sealed, &plain));
  EXPECT_EQ(plain, "secret");
}

TEST_F(DataProtectionTest, NothingIsProtectedWithoutAKey) {
  // With a folder that cannot be created, no key can be had, and Protect returns an empty string
  // rather than unsealed text.
  UserConfig::SetForTesting(UnmakeableFolder(configDir));
  EXPECT_EQ(DataProtection::Protect("secret"), "");
}

TEST_F(DataProtectionTest, AnUnusableKeyFileIsTriedOnceAndNeverReplaced) {
  QString path;
  const auto kind = [&] {
    struct stat st;
    // lstat reports the path itself without following a link; 0 means nothing exists there.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & S_IFMT) : 0;
  };
  const struct {
    const char *name;
    std::function<void()> make;
  } cases[] = {
      {"short", [&] { writeKeyFile(path, "short"); }},
      {"long", [&] { writeKeyFile(path, QByteArray(33, 'k')); }},
      {"pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
      {"folder", [&] { ASSERT_TRUE(QDir().mkdir(path)); }},
  };
  for (const auto &c : cases) {
    // A fresh folder per case, since a failure is remembered for the run.
    QTemporaryDir folder;
    UserConfig::SetForTesting(folder.path());
    path = folder.filePath("Postwright.key");
    c.make();
    const int before = kind();
    QByteArray content;
    // Content is read only from a regular file, so the check below can show the file was not
    // rewritten.
    if (QFile f(path); before == S_IFREG && f.open(QIODevice::ReadOnly))
      content = f.readAll();

    EXPECT_EQ(DataProtection::Protect("secret"), "") << c.name;
    QString plain = "untouched";
    // Both calls must fail without changing the path's type or content and without leaving another
    // file beside it.
    EXPECT_FALSE(DataProtection::Unprotect(QString(80, 'A'), &plain)) << c.name;
    EXPECT_EQ(kind(), before) << c.name;
    if (QFile f(path); before == S_IFREG && f.open(QIODevice::ReadOnly))
      EXPECT_EQ(f.readAll(), content) << c.name;
    EXPECT_EQ(QDir(folder.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"Postwright.key"})
        << c.name;

    // Mended meanwhile: this run keeps to what it found.
    ::unlink(QFile::encodeName(path).constData());
    // unlink removes a file or pipe and rmdir a folder; whichever does not apply simply fails. A
    // valid 32-byte key is then written, yet Protect must still return empty.
    QDir().rmdir(path);
    writeKeyFile(path, QByteArray(32, 'k'));
    EXPECT_EQ(DataProtection::Protect("secret"), "") << c.name;
  }
}

TEST_F(DataProtectionTest, AKeyOthersCanReadIsMadeTheUsersOwn) {
  const QString path = configDir.filePath("Postwright.key");
  writeKeyFile(path, QByteArray(32, 'k'));
  // Mode 0644 lets group and others read the key; Protect must still use it and narrow it to 0600.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
  const QString sealed = DataProtection::Protect("secret");
  EXPECT_NE(sealed, "");
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  QString plain;
  ASSERT_TRUE(DataProtection::Unprotect(sealed, &plain));
  EXPECT_EQ(plain, "secret");
}

} // namespace
