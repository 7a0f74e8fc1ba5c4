/*
 * Holds the rules for the text data files and for login records. Records are written each followed
 * by CR LF CR LF and read back through IsRecord, which drops the blank lines between them. A login
 * lives in memory as a row: the escaped user name, "|" and the password, with "%*" in front when
 * the password stays sealed. ParseLoginRecord builds that row from a file record, unsealing the
 * password, and FormatLoginRecord seals the password again for writing.
 */
#include "common/DataFiles.h"

#include <algorithm>
#include <iterator>

#include "common/xfileExists.h"
#include "platform/DataFolder.h"
#include "platform/DataProtection.h"
#include "platform/Files.h"
#include "platform/ProtectedForm.h"

namespace DataFiles {

bool WriteRecords(const QString &path, const QStringList &records) {
  QString text;
  for (const QString &record : records)
    text += record + QStringLiteral("\r\n\r\n");
  return Files::WriteAll(path, text);
}

bool ReadRecords(const QString &path, QStringList *records) {
  // Cleared before the read, so a caller that reuses one list for several files never keeps the
  // previous file's records when this read fails.
  records->clear();
  QStringList lines;
  if (!Files::ReadLines(path, &lines))
    return false;
  for (const QString &line : std::as_const(lines)) {
    if (IsRecord(line))
      records->append(line);
  }
  return true;
}

bool IsRecord(const QString &line) { return !line.isEmpty() && line != QLatin1String(" "); }

void CreateMissing(const QStringList &names) {
  for (const QString &name : names) {
    const QString path = DataFolder::File(name);
    if (!xfileExists::FileExists(path))
      Files::Append(path, QStringLiteral("\r\n"));
  }
}

namespace {
// Escaping turns every "%" of a user name into "%25", so no escaped name begins with "%*" and the
// mark cannot be taken for part of a user name.
const QString LockedMark = QStringLiteral("%*");

// The characters a user name must not carry into a row or a record: "|" ends it, CR and LF end
// the record's line, and "%" begins an escape.
const struct {
  QChar c;
  QLatin1String code;
} Escapes[] = {
    {QLatin1Char('%'), QLatin1String("%25")},
    {QLatin1Char('|'), QLatin1String("%7C")},
    {QLatin1Char('\r'), QLatin1String("%0D")},
    {QLatin1Char('\n'), QLatin1String("%0A")},
};

QString escapeUser(const QString &user) {
  QString text;
  text.reserve(user.size());
  for (const QChar c : user) {
    const auto *e = std::find_if(std::begin(Escapes), std::end(Escapes),
                                 [c](const auto &escape) { return escape.c == c; });
    if (e != std::end(Escapes))
      text += e->code;
    else
      text += c;
  }
  return text;
}

QString unescapeUser(const QString &text) {
  QString user;
  user.reserve(text.size());
  // Decodes left to right. A "%" that starts none of the four codes, or a code in other letter
  // case such as "%7c", is copied as it stands.
  for (int i = 0; i < text.size(); ++i) {
    const QStringView rest = QStringView(text).mid(i);
    const auto *e =
        std::find_if(std::begin(Escapes), std::end(Escapes),
                     [rest](const auto &escape) { return rest.startsWith(escape.code); });
    if (e != std::end(Escapes)) {
      user += e->c;
      // One less than the code's length because the loop's ++i adds the last step: for "%7C" at
      // i=1, i becomes 3 and the next round reads index 4.
      i += e->code.size() - 1;
    } else {
      user += text[i];
    }
  }
  return user;
}
} // namespace

QString MakeLoginRow(const QString &user, const QString &password) {
  return escapeUser(user) + QLatin1Char('|') + password;
}

QString MakeLockedLoginRow(const QString &user, const QString &sealed) {
  return LockedMark + MakeLoginRow(user, sealed);
}

LoginRow SplitLoginRow(const QString &row) {
  LoginRow parts;
  QString text = row;
  if (text.startsWith(LockedMark)) {
    parts.locked = true;
    text.remove(0, LockedMark.size());
  }
  const int bar = text.indexOf(QLatin1Char('|'));
  parts.user = unescapeUser(bar < 0 ? text : text.left(bar));
  if (bar >= 0)
    parts.password = text.mid(bar + 1);
  return parts;
}

// Chooses by the bars found. With none, the whole record is the address and the row is "|". With
// one, the record gives an address and a user with an empty password. Two or more split as in
// "site|bob|XYZ": first=4, last=8, user "bob", field "XYZ".
Login ParseLoginRecord(const QString &record) {
  const int first = record.indexOf(QLatin1Char('|'));
  if (first < 0)
    return {record, MakeLoginRow(QString(), QString())};
  const int last = record.lastIndexOf(QLatin1Char('|'));
  const QString address = record.left(first);
  if (last == first)
    return {address, MakeLoginRow(unescapeUser(record.mid(first + 1)), QString())};
  const QString user = unescapeUser(record.mid(first + 1, last - first - 1));
  const QString field = record.mid(last + 1);
  QString plain;
  // Unsealing is tried before the form check, so only a field that looks sealed but will not open
  // becomes a locked row; any other field is taken as a plain password.
  if (DataProtection::Unprotect(field, &plain))
    return {address, MakeLoginRow(user, plain)};
  if (DataProtection::IsProtectedForm(field))
    return {address, MakeLockedLoginRow(user, field)};
  return {address, MakeLoginRow(user, field)};
}

QString FormatLoginRecord(const QString &address, const QString &row) {
  const LoginRow parts = SplitLoginRow(row);
  const QString sealed = parts.locked ? parts.password : DataProtection::Protect(parts.password);
  if (sealed.isEmpty())
    return QString();
  return address + QLatin1Char('|') + escapeUser(parts.user) + QLatin1Char('|') + sealed;
}

} // namespace DataFiles
