#pragma once
#include <QString>
#include <QStringList>

// The rules every data file follows.
namespace DataFiles {
// Writing rule: each record, CR LF, CR LF; the file is replaced whole.
bool WriteRecords(const QString &path, const QStringList &records);
// Reading rule with the blank-line filter: lines that are empty or one blank are skipped.
// False when the file cannot be read (records then stay empty).
bool ReadRecords(const QString &path, QStringList *records);
// Whether a line passes the blank-line filter.
bool IsRecord(const QString &line);
// Creation of missing data files: each named file that FileExists does not find gets one
// empty line appended (created when absent).
void CreateMissing(const QStringList &names);

// A login: the forum address and its login row, as the hidden row list holds it.
struct Login {
  QString address;
  QString row;
};
// The parts of a login row. A password sealed under a key that can no longer be read is kept
// sealed: it is never shown or typed, and is written back as it was.
struct LoginRow {
  QString user;
  QString password; // plain text, or the sealed text when locked
  bool locked = false;
};
// The row is the user name, "|" and the password, as long as the user name holds no "%", "|",
// CR or LF (those are escaped as "%25", "%7C", "%0D" and "%0A", so the first "|" always ends the
// user name); a locked row starts with "%*". An empty user name and password give "|".
QString MakeLoginRow(const QString &user, const QString &password);
QString MakeLockedLoginRow(const QString &user, const QString &sealed);
LoginRow SplitLoginRow(const QString &row);

// Login record rule, reading: the address before the first "|", the password field after the
// last "|", the user name between, escaped as in the row. The field is unprotected; one that is
// not in protected form is a plain password of an older file; one in protected form that does
// not open gives a locked row.
Login ParseLoginRecord(const QString &record);
// Login record rule, writing: address|user|protected password, the user name escaped as in the
// row, so that no user name ends the record's line. Empty when the password cannot be protected,
// so that no password is ever written in the clear or lost.
QString FormatLoginRecord(const QString &address, const QString &row);
} // namespace DataFiles
