#pragma once
#include <QTextEdit>

#include "platform/Control.h"

// A read-only view of an RTF document.
class RichTextBox : public QTextEdit, public Control {
  Q_OBJECT
public:
  explicit RichTextBox(QWidget *container);
  QString TypeName() const override { return QStringLiteral("RichTextBox"); }

  // Shows the document of the file; false, with the view emptied, when the file cannot be read.
  bool LoadFile(const QString &path);
  QString Text() const { return toPlainText(); }
};
