#pragma once
#include <QString>
#include <QStringList>

// The saved-message library's file: one record a line, the message, "|", the subject.
namespace SavedMessages {
// A record line: the message, with every line break (CR LF, lone CR, lone LF) as "[br]", so a
// record is always one line, "|", the subject as it stands. A "|" inside the message or the
// subject is written "[pipe]", so it neither cuts the message short nor takes the subject's place.
QString EncodeRecord(const QString &message, const QString &subject);

// What a line shows: the text before the first "|" as the message, with "[br]" in any case as
// CR LF, the text up to the next "|" as the subject; in both "[pipe]" as "|".
struct Entry {
  bool empty = true; // an empty line: no message and no subject
  QString message;
  bool hasSubject = false;
  QString subject;
};
Entry DecodeRecord(const QString &line);

// Every line of the file, empty ones included.
bool ReadEntries(const QString &path, QStringList *lines);

// Rewrites the file with its records, blank lines dropped, and the new record last. A file that
// cannot be read or written keeps its content, and the result is false.
bool Save(const QString &path, const QString &message, const QString &subject);

// Rewrites the file without the lines equal to line, ending with an empty line. False, and the
// file as it was, when it cannot be read or written.
bool Delete(const QString &path, const QString &line);
} // namespace SavedMessages
