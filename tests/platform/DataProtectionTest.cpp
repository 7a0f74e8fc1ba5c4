#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/DataProtection.h"
#include "platform/UserConfig.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"

namespace {

using DataProtectionTest = TestEnv;

TEST_F(DataProtectionTest, ProtectedTextIsBase64AndComesBack) {
  const QRegularExpression base64("^[A-Za-z0-9+/]+={0,2}$");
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
    QString plain = "stale";
    ASSERT_TRUE(DataProtection::Unprotect(sealed, &plain)) << secret.toStdString();
    EXPECT_EQ(plain, secret);
  }
}

TEST_F(DataProtectionTest, RejectsTextItDidNotMake) {
  const QString sealed = DataProtection::Protect("secret");
  QString tampered = sealed;
  tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
  const QString rejected[] = {
      "",
      "hunter2",
      "not base64!",
      "c2hvcnQ=", // valid Base64, too short to hold a nonce and a tag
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
  EXPECT_EQ(key.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
            QFile::ReadOwner | QFile::WriteOwner);

  QTemporaryDir otherUser;
  UserConfig::SetForTesting(otherUser.path());
  QString plain;
  EXPECT_FALSE(DataProtection::Unprotect(sealed, &plain));

  // Back to the first user, as on the next run: the key is read from its file.
  UserConfig::SetForTesting(configDir.path());
  ASSERT_TRUE(DataProtection::Unprotect(sealed, &plain));
  EXPECT_EQ(plain, "secret");
}

TEST_F(DataProtectionTest, NothingIsProtectedWithoutAKey) {
  UserConfig::SetForTesting(UnmakeableFolder(configDir));
  EXPECT_EQ(DataProtection::Protect("secret"), "");
}

TEST_F(DataProtectionTest, ADamagedKeyFileIsNotReplaced) {
  QFile key(configDir.filePath("Postwright.key"));
  ASSERT_TRUE(key.open(QIODevice::WriteOnly));
  key.write("short");
  key.close();
  EXPECT_EQ(DataProtection::Protect("secret"), "");
  ASSERT_TRUE(key.open(QIODevice::ReadOnly));
  EXPECT_EQ(key.readAll(), "short");
}

} // namespace
