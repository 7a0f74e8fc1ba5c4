#pragma once
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

// A small reader of RTF documents: the text with its character formatting. It reads groups,
// paragraphs and line breaks, bold, italic, underline, fonts and sizes, colours, \'hh escapes in
// Windows-1252 and \u escapes, and skips the destinations it does not show. Whatever it does not
// know it skips without losing the text around it; hostile input (unbalanced braces, a truncated
// file, deep nesting, huge numbers, binary data) ends the reading with the text read so far.
namespace Rtf {

struct CharFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  double pointSize = 12;
  QString font;  // empty: the view's own font
  QColor colour; // invalid: the view's own text colour

  bool operator==(const CharFormat &o) const {
    return bold == o.bold && italic == o.italic && underline == o.underline &&
           pointSize == o.pointSize && font == o.font && colour == o.colour;
  }
  bool operator!=(const CharFormat &o) const { return !(*this == o); }
};

// A stretch of text in one format. Paragraphs end in '\n'; a line break inside a paragraph is
// QChar::LineSeparator.
struct Run {
  QString text;
  CharFormat format;
};

struct Document {
  QList<Run> runs;
  QString PlainText() const;
};

Document Read(const QByteArray &rtf);

} // namespace Rtf
