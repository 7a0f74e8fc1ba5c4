#include "platform/MsgBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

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

// A box grows with its text. One that would not fit on the screen shows its text in a scrolling
// area, sized so that the whole box, its buttons included, stays on the screen.
class FittingBox : public QMessageBox {
public:
  using QMessageBox::QMessageBox;

protected:
  void showEvent(QShowEvent *event) override {
    QMessageBox::showEvent(event);
    fitScreen();
  }

private:
  void fitScreen() {
    const QSize frame = frameGeometry().size() - size();
    const QSize room = screen()->availableGeometry().size() - frame;
    auto *grid = qobject_cast<QGridLayout *>(layout());
    auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if ((width() <= room.width() && height() <= room.height()) || !grid || !label ||
        grid->indexOf(label) < 0)
      return;
    grid->activate();
    int row, column, rowSpan, columnSpan;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
    auto *area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    const int bar = area->verticalScrollBar()->sizeHint().width();
    // The box keeps the size it chose for the text, less what the screen lacks, and takes the
    // scroll bar beside the text where there is room.
    const QSize box(qMin(width() + bar, room.width()), qMin(height(), room.height()));
    area->setMinimumSize(label->size() + box - size());
    grid->removeWidget(label);
    area->setWidget(label);
    grid->addWidget(area, row, column, rowSpan, columnSpan);
    area->show();
    // The box takes its size from its layout again, then moves to where the smaller box belongs.
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &relayout);
    adjustPosition(parentWidget());
  }
};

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
  FittingBox box(iconOf(buttons), caption, prompt, buttonsOf(buttons));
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
