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

// A login: forum address, and the row "user|password" with the password in plain text.
struct Login {
  QString address;
  QString row;
};
// Login record rule, reading: split at "|", password field unprotected (or taken as plain).
Login ParseLoginRecord(const QString &record);
// Login record rule, writing: address|user|protected password.
QString FormatLoginRecord(const QString &address, const QString &row);
} // namespace DataFiles
