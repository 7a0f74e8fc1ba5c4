#include "common/SavedMessages.h"

#include <QFileInfo>

#include "common/DataFiles.h"
#include "platform/Files.h"

namespace {
const QString CrLf = QStringLiteral("\r\n");
const QLatin1String Br("[br]");
const QLatin1String Pipe("[pipe]");

// Every "|" as "[pipe]", so a field does not cut the record.
QString encodeField(QString text) { return text.replace(QLatin1Char('|'), Pipe); }

QString decodeField(QString text) { return text.replace(Pipe, QLatin1String("|")); }

// Every line break of a field as the given text, so that the record stays one line.
QString encodeLineBreaks(QString text, const QString &lineBreak) {
  text = encodeField(text);
  text.replace(CrLf, lineBreak);
  text.replace(QLatin1Char('\r'), lineBreak);
  text.replace(QLatin1Char('\n'), lineBreak);
  return text;
}

QString encodeMessage(const QString &text) { return encodeLineBreaks(text, Br); }

// A subject is one line: a "[br]" in it is text, and a line break that came in all the same (from
// code, or a key event of several characters) is a blank.
QString encodeSubject(const QString &text) { return encodeLineBreaks(text, QStringLiteral(" ")); }

QString decodeMessage(QString text) {
  return decodeField(text.replace(Br, CrLf, Qt::CaseInsensitive));
}
} // namespace

namespace SavedMessages {

QString EncodeRecord(const QString &message, const QString &subject) {
  return encodeMessage(message) + QLatin1Char('|') + encodeSubject(subject);
}

Entry DecodeRecord(const QString &line) {
  Entry entry;
  if (line.isEmpty())
    return entry;
  entry.empty = false;
  const QStringList pieces = line.split(QLatin1Char('|'));
  entry.message = decodeMessage(pieces[0]);
  if (pieces.size() > 1) {
    entry.hasSubject = true;
    entry.subject = decodeField(pieces[1]);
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
