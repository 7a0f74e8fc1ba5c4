#include "platform/MsgBox.h"

#include <QMessageBox>

#include "platform/EventQueue.h"
#include "platform/VersionInfo.h"

namespace {
MsgBoxRecorder *recorder = nullptr;

QMessageBox::StandardButtons buttonsOf(int style) {
  switch (style & 7) {
  case vbOKCancel:
    return QMessageBox::Ok | QMessageBox::Cancel;
  case vbYesNo:
    return QMessageBox::Yes | QMessageBox::No;
  default:
    return QMessageBox::Ok;
  }
}

QMessageBox::Icon iconOf(int style) {
  switch (style & 0x70) {
  case vbCritical:
    return QMessageBox::Critical;
  case vbQuestion:
    return QMessageBox::Question;
  case vbExclamation:
    return QMessageBox::Warning;
  case vbInformation:
    return QMessageBox::Information;
  default:
    return QMessageBox::NoIcon;
  }
}

int answerOf(int button) {
  switch (button) {
  case QMessageBox::Cancel:
    return vbCancel;
  case QMessageBox::Yes:
    return vbYes;
  case QMessageBox::No:
    return vbNo;
  default:
    return vbOK;
  }
}
} // namespace

int MsgBox(const QString &prompt, int buttons, const QString &title) {
  const QString caption = title.isEmpty() ? VersionInfo::ProductName() : title;
  if (recorder) {
    recorder->boxes.append({prompt, buttons, caption});
    return recorder->answer;
  }
  QMessageBox box(iconOf(buttons), caption, prompt, buttonsOf(buttons));
  // What the program shows is text, never markup: Qt would guess rich text from a "<b>".
  box.setTextFormat(Qt::PlainText);
  // The box runs the event loop; the program's other events wait until it is answered.
  const EventQueue::Hold hold;
  return answerOf(box.exec());
}

MsgBoxRecorder::MsgBoxRecorder(int answer) : answer(answer) { recorder = this; }

MsgBoxRecorder::~MsgBoxRecorder() {
  if (recorder == this)
    recorder = nullptr;
}
