/*
 * A read-only text view that fills itself from an RTF file. Rtf::Read turns the file's bytes into
 * runs of text that each have one format, and LoadFile inserts each run with a matching character
 * format.
 */
#include "platform/RichTextBox.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/Files.h"
#include "platform/RtfReader.h"

RichTextBox::RichTextBox(QWidget *container) : QTextEdit(container), Control(this) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // RTF's default tab stops are half an inch apart.
  setTabStopDistance(logicalDpiX() / 2.0);
}

bool RichTextBox::LoadFile(const QString &path) {
  // The view is cleared first, so a file that fails to open leaves it empty.
  clear();
  QFile file(Files::NativePath(path));
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const Rtf::Document doc = Rtf::Read(file.readAll());

  QTextCursor cursor(document());
  // The whole document is inserted as a single undo step.
  cursor.beginEditBlock();
  for (const Rtf::Run &run : doc.runs) {
    QTextCharFormat format;
    format.setFontWeight(run.format.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.format.italic);
    format.setFontUnderline(run.format.underline);
    format.setFontPointSize(run.format.pointSize);
    // An empty font name keeps the widget's own family.
    if (!run.format.font.isEmpty())
      format.setFontFamilies(QStringList{run.format.font});
    if (run.format.colour.isValid())
      format.setForeground(run.format.colour);
    cursor.insertText(run.text, format);
  }
  cursor.endEditBlock();
  // Moves back to the start so the view shows the top of the document.
  moveCursor(QTextCursor::Start);
  return true;
}
