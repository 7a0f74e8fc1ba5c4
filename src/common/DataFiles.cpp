#include "common/DataFiles.h"

#include "common/xfileExists.h"
#include "platform/DataFolder.h"
#include "platform/DataProtection.h"
#include "platform/Files.h"

namespace DataFiles {

bool WriteRecords(const QString &path, const QStringList &records) {
  QString text;
  for (const QString &record : records)
    text += record + QStringLiteral("\r\n\r\n");
  return Files::WriteAll(path, text);
}

bool ReadRecords(const QString &path, QStringList *records) {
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

Login ParseLoginRecord(const QString &record) {
  const QStringList fields = record.split(QLatin1Char('|'));
  QString password = fields.value(2);
  QString plain;
  if (DataProtection::Unprotect(password, &plain))
    password = plain;
  return {fields.value(0), fields.value(1) + QLatin1Char('|') + password};
}

QString FormatLoginRecord(const QString &address, const QString &row) {
  const int bar = row.indexOf(QLatin1Char('|'));
  const QString user = bar < 0 ? row : row.left(bar);
  const QString password = bar < 0 ? QString() : row.mid(bar + 1);
  return address + QLatin1Char('|') + user + QLatin1Char('|') + DataProtection::Protect(password);
}

} // namespace DataFiles
