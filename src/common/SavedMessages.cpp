#include "common/SavedMessages.h"

#include <QFileInfo>

#include "common/DataFiles.h"
#include "platform/Files.h"

namespace {
const QString CrLf = QStringLiteral("\r\n");
const QLatin1String Br("[br]");
const QLatin1String Pipe("[pipe]");

QString escapePipes(QString text) { return text.replace(QLatin1Char('|'), Pipe); }
} // namespace

namespace SavedMessages {

QString EncodeRecord(const QString &message, const QString &subject) {
  QString encoded = escapePipes(message);
  encoded.replace(CrLf, Br);
  encoded.replace(QLatin1Char('\r'), Br);
  encoded.replace(QLatin1Char('\n'), Br);
  return encoded + QLatin1Char('|') + escapePipes(subject);
}

Entry DecodeRecord(const QString &line) {
  Entry entry;
  if (line.isEmpty())
    return entry;
  entry.empty = false;
  const QStringList pieces = line.split(QLatin1Char('|'));
  entry.message = pieces[0];
  entry.message.replace(Br, CrLf, Qt::CaseInsensitive);
  entry.message.replace(Pipe, QLatin1String("|"));
  if (pieces.size() > 1) {
    entry.hasSubject = true;
    entry.subject = pieces[1];
    entry.subject.replace(Pipe, QLatin1String("|"));
  }
  return entry;
}

bool ReadEntries(const QString &path, QStringList *lines) { return Files::ReadLines(path, lines); }

bool Save(const QString &path, const QString &message, const QString &subject) {
  QStringList lines;
  // A file deleted since start-up is made anew; one that exists but cannot be read is kept.
  if (!Files::ReadLines(path, &lines) && QFileInfo::exists(Files::NativePath(path)))
    return false;
  QString buffer;
  for (const QString &line : std::as_const(lines))
    if (DataFiles::IsRecord(line))
      buffer += line + CrLf;
  buffer += EncodeRecord(message, subject);
  const QString doubled = CrLf + CrLf;
  while (buffer.contains(doubled))
    buffer.replace(doubled, CrLf);
  return Files::WriteAll(path, buffer + CrLf);
}

bool Delete(const QString &path, const QString &line) {
  QStringList lines;
  if (!Files::ReadLines(path, &lines))
    return false;
  QString buffer;
  for (const QString &l : std::as_const(lines))
    if (l != line)
      buffer += l + CrLf;
  return Files::WriteAll(path, buffer + CrLf);
}

} // namespace SavedMessages
