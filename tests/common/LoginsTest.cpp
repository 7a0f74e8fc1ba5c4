/*
 * Checks how a login record, an address then "|" then a row, is read and written. The address runs
 * to the first "|", the password follows the last, and the user name lies between. Writing
 * percent-escapes "|", "%", CR and LF in the user name and seals the password under a key tied to
 * the user config folder. The tests follow that key: a plain password, or an unmarked field that
 * opens under the key, is sealed on rewrite. A password whose key is gone stays sealed and locked.
 * Where sealing fails, no record is made. Only marked text of the right shape counts as sealed.
 */
#include <QTemporaryDir>

#include "common/DataFiles.h"
#include "platform/DataFolder.h"
#include "platform/DataProtection.h"
#include "platform/ProtectedForm.h"
#include "platform/UserConfig.h"
#include "support/Fixtures.h"
#include "support/TestEnv.h"

namespace {

using LoginsTest = TestEnv;

// The password field of a record: after its last "|".
QString passwordField(const QString &record) { return record.mid(record.lastIndexOf('|') + 1); }

// Gives a fixed text that no test password equals when the field does not open, so a failure shows
// as a mismatch, not as an empty password.
QString unprotected(const QString &field) {
  QString plain;
  return DataProtection::Unprotect(field, &plain) ? plain : QStringLiteral("<does not open>");
}

TEST_F(LoginsTest, RecordsGiveTheAddressTheUserNameAndThePassword) {
  // Only upper-case escapes decode, so "%0d%7c" and a bare "%" in the user name stay as written.
  const struct {
    const char *record, *address, *user, *password;
  } cases[] = {
      {"addr", "addr", "", ""},
      {"addr|user", "addr", "user", ""},
      {"addr||", "addr", "", ""},
      {"addr||plain pass", "addr", "", "plain pass"},
      {"|u|p", "", "u", "p"},
      // The password field never holds "|": everything between it and the address is the user.
      {"addr|u|p|x", "addr", "u|p", "x"},
      {"addr|%7C%25%0D%0A|x", "addr", "|%\r\n", "x"},
      {"addr|50%|x", "addr", "50%", "x"},
      {"addr|%0d%7c|x", "addr", "%0d%7c", "x"},
      // Plain, however much it looks like Base64: only the program's own sealed form is sealed.
      {"addr|u|0123456789abcdefghijABCDEFGHIJ0123456789abcdefghijABCDEF", "addr", "u",
       "0123456789abcdefghijABCDEFGHIJ0123456789abcdefghijABCDEF"},
  };
  for (const auto &c : cases) {
    const DataFiles::Login login = DataFiles::ParseLoginRecord(c.record);
    const DataFiles::LoginRow row = DataFiles::SplitLoginRow(login.row);
    EXPECT_EQ(login.address, c.address) << c.record;
    EXPECT_EQ(row.user, c.user) << c.record;
    EXPECT_EQ(row.password, c.password) << c.record;
    EXPECT_FALSE(row.locked) << c.record;
  }
  // With no "|" the row is a lone "|", an empty user name and an empty password.
  EXPECT_EQ(DataFiles::ParseLoginRecord("addr").row, "|");
  EXPECT_EQ(DataFiles::ParseLoginRecord("addr|u|p").row, "u|p");
}

TEST_F(LoginsTest, UserNamesAndPasswordsComeBackExactlyAndPasswordsAreStoredProtected) {
  const struct {
    const char *user, *password;
  } cases[] = {
      {"u", "p"},          {"", ""},         {"a|b|c", "p|q|r"},     {"|", "|"},
      {"%7C", "%25"},      {"%*x", "%*"},    {"50%", "p1"},          {"Enter Username", ""},
      {"ünï", "pässwörd"}, {"bob\r\n", "p"}, {"\ra\nb\r", "p\r\nq"}, {"%0D%0A", "p"},
  };
  for (const auto &c : cases) {
    const QString row = DataFiles::MakeLoginRow(c.user, c.password);
    const QString record = DataFiles::FormatLoginRecord("http://f/", row);
    ASSERT_FALSE(record.isEmpty()) << c.user;
    EXPECT_TRUE(record.startsWith("http://f/|")) << record.toStdString();
    EXPECT_FALSE(record.contains('\r') || record.contains('\n')) << record.toStdString();
    const QString field = passwordField(record);
    // Even an empty password is sealed, so the field never equals the plain text.
    EXPECT_NE(field, QString(c.password));
    EXPECT_EQ(unprotected(field), c.password) << c.password;

    const DataFiles::Login back = DataFiles::ParseLoginRecord(record);
    EXPECT_EQ(back.address, "http://f/");
    EXPECT_EQ(back.row, row) << c.user;
    const DataFiles::LoginRow parts = DataFiles::SplitLoginRow(back.row);
    EXPECT_EQ(parts.user, c.user);
    EXPECT_EQ(parts.password, c.password);
  }
}

// The user name is escaped as in the row, so a line break in it never splits the record.
TEST_F(LoginsTest, AUserNameHoldingLineBreaksStaysInItsRecord) {
  const QString path = DataFolder::File("posts2.txt");
  const QStringList rows = {DataFiles::MakeLoginRow("bob\r\n", "pw"),
                            DataFiles::MakeLoginRow("a\rb|c\nd%", "")};
  QStringList written;
  for (const QString &row : rows)
    written << DataFiles::FormatLoginRecord("http://f/", row);
  // Escapes are upper-case hex and "%" itself becomes %25, so a user name that holds "%0D" as
  // typed text is not read back as a line break.
  EXPECT_TRUE(written[0].startsWith("http://f/|bob%0D%0A|pw1:")) << written[0].toStdString();
  EXPECT_TRUE(written[1].startsWith("http://f/|a%0Db%7Cc%0Ad%25|pw1:")) << written[1].toStdString();
  ASSERT_TRUE(DataFiles::WriteRecords(path, written));

  QStringList records;
  ASSERT_TRUE(DataFiles::ReadRecords(path, &records));
  ASSERT_EQ(records.size(), 2);
  for (int i = 0; i < 2; ++i) {
    const DataFiles::Login login = DataFiles::ParseLoginRecord(records[i]);
    EXPECT_EQ(login.address, "http://f/");
    EXPECT_EQ(login.row, rows[i]);
  }
}

TEST_F(LoginsTest, PlainPasswordsOfAnOldFileLoadAndAreProtectedOnTheNextWrite) {
  // The sealed text with its mark cut off, which reads like a plain field.
  const QString unmarked = DataProtection::Protect("p3").mid(DataProtection::Mark.size());
  // Three records: a plain password, an address alone, and the unmarked sealed text.
  writeData("posts2.txt", ("f1|u1|p1\r\n\r\nf2\r\n\r\nf3|u3|" + unmarked + "\r\n\r\n").toUtf8());
  QStringList records;
  ASSERT_TRUE(DataFiles::ReadRecords(DataFolder::File("posts2.txt"), &records));
  QStringList rewritten;
  for (const QString &record : records) {
    const DataFiles::Login login = DataFiles::ParseLoginRecord(record);
    rewritten << DataFiles::FormatLoginRecord(login.address, login.row);
  }
  ASSERT_TRUE(DataFiles::WriteRecords(DataFolder::File("posts2.txt"), rewritten));

  ASSERT_TRUE(DataFiles::ReadRecords(DataFolder::File("posts2.txt"), &records));
  ASSERT_EQ(records.size(), 3);
  EXPECT_TRUE(records[0].startsWith("f1|u1|pw1:"));
  EXPECT_EQ(unprotected(passwordField(records[0])), "p1");
  EXPECT_EQ(DataFiles::ParseLoginRecord(records[0]).row, "u1|p1");
  EXPECT_EQ(DataFiles::ParseLoginRecord(records[1]).address, "f2");
  EXPECT_EQ(DataFiles::ParseLoginRecord(records[1]).row, "|");
  // A field an earlier version sealed opens under the user's key and now carries the mark.
  EXPECT_TRUE(records[2].startsWith("f3|u3|pw1:"));
  EXPECT_EQ(DataFiles::ParseLoginRecord(records[2]).row, "u3|p3");
}

// A password sealed under a key that is gone is neither shown nor sealed again as plain text:
// it is written back as it was, and restoring the key brings it back.
TEST_F(LoginsTest, APasswordWhoseKeyIsLostIsKeptSealed) {
  const QString record =
      DataFiles::FormatLoginRecord("f", DataFiles::MakeLoginRow("u|v", "secret"));
  const QString sealed = passwordField(record);

  QTemporaryDir otherKey;
  // With the config pointed at an empty folder, the sealed field no longer opens.
  UserConfig::SetForTesting(otherKey.path());
  const DataFiles::Login login = DataFiles::ParseLoginRecord(record);
  const DataFiles::LoginRow row = DataFiles::SplitLoginRow(login.row);
  // A locked row still decodes the user name and carries the sealed text as its password, so
  // writing it back and renaming it both keep that text as it was.
  EXPECT_TRUE(row.locked);
  EXPECT_EQ(row.user, "u|v");
  EXPECT_NE(row.password, "secret");
  EXPECT_EQ(DataFiles::FormatLoginRecord(login.address, login.row), record);
  const QString renamed = DataFiles::FormatLoginRecord(
      "f", DataFiles::MakeLockedLoginRow("w", DataFiles::SplitLoginRow(login.row).password));
  EXPECT_EQ(renamed, "f|w|" + sealed);

  UserConfig::SetForTesting(configDir.path());
  EXPECT_EQ(DataFiles::SplitLoginRow(DataFiles::ParseLoginRecord(renamed).row).password, "secret");
}

TEST_F(LoginsTest, APasswordThatCannotBeProtectedGivesNoRecord) {
  QTemporaryDir dir;
  UserConfig::SetForTesting(UnmakeableFolder(dir));
  // With sealing failing, any plain password, even an empty one, gives an empty record.
  EXPECT_EQ(DataFiles::FormatLoginRecord("f", DataFiles::MakeLoginRow("u", "secret")), "");
  EXPECT_EQ(DataFiles::FormatLoginRecord("f", DataFiles::MakeLoginRow("u", "")), "");
  // A sealed password needs no key to be written back.
  EXPECT_EQ(DataFiles::FormatLoginRecord("f", DataFiles::MakeLockedLoginRow("u", "c2VhbGVk")),
            "f|u|c2VhbGVk");
}

TEST_F(LoginsTest, TheProtectedFormIsToldApartFromPlainText) {
  // Sealed means the mark followed by Base64 of at least 40 and fewer than 4137 decoded bytes with
  // nothing after it; 39 bytes, 4137 bytes, a trailing "=", a "|" or a non-Latin character make it
  // plain.
  const QString sealed = DataProtection::Protect("pw");
  ASSERT_FALSE(sealed.isEmpty());
  const auto marked = [](const QByteArray &bytes) {
    return DataProtection::Mark + QString::fromLatin1(bytes.toBase64());
  };
  const struct {
    QString text;
    bool isProtected;
  } cases[] = {
      {sealed, true},
      {DataProtection::Protect(""), true},
      {marked(QByteArray(40, 'x')), true},
      {marked(QByteArray(39, 'x')), false},
      {marked(QByteArray(40 + 4097, 'x')), false},
      // Without the mark it is plain, whatever its shape.
      {sealed.mid(DataProtection::Mark.size()), false},
      {QString::fromLatin1(QByteArray(40, 'x').toBase64()), false},
      {"0123456789abcdefghijABCDEFGHIJ0123456789abcdefghijABCDEF", false},
      {DataProtection::Mark, false},
      {"p1", false},
      {"", false},
      {"abcd", false},
      {sealed + "=", false},
      {sealed.left(sealed.size() - 1) + "|", false},
      {sealed + "\u00e9", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(DataProtection::IsProtectedForm(c.text), c.isProtected) << c.text.toStdString();
}

} // namespace
