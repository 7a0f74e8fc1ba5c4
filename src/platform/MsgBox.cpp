#include "platform/MsgBox.h"

#include <QApplication>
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
// area, sized so that the whole box, its frame and its buttons included, stays on the screen.
class FittingBox : public QMessageBox {
public:
  using QMessageBox::QMessageBox;

protected:
  void showEvent(QShowEvent *event) override {
    QMessageBox::showEvent(event);
    // The window manager frames the box only once it is on the screen: until then the box counts
    // on the frame of a window of the program that has one.
    QSize frame = frameOf(*this);
    for (const QWidget *window : QApplication::topLevelWidgets())
      if (frame.isNull() && window->isVisible())
        frame = frameOf(*window);
    fitScreen(frame);
  }

  // Framing moves the box: a frame other than the one counted on fits it anew.
  void moveEvent(QMoveEvent *event) override {
    QMessageBox::moveEvent(event);
    const QSize frame = frameOf(*this);
    if (isVisible() && !frame.isNull() && frame != fitted_)
      fitScreen(frame);
  }

private:
  QSize fitted_; // the frame the box was fitted with
  QScrollArea *area_ = nullptr;

  static QSize frameOf(const QWidget &window) {
    return window.frameGeometry().size() - window.size();
  }

  void fitScreen(const QSize &frame) {
    fitted_ = frame;
    const QSize room = screen()->availableGeometry().size() - frame;
    if (width() <= room.width() && height() <= room.height())
      return;
    // The size the text takes now; the first fit puts it into the scrolling area and takes the
    // scroll bar beside it where there is room.
    QSize text;
    int bar = 0;
    if (area_) {
      text = area_->size();
    } else {
      auto *grid = qobject_cast<QGridLayout *>(layout());
      auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
      if (!grid || !label || grid->indexOf(label) < 0)
        return;
      grid->activate();
      text = label->size();
      int row, column, rowSpan, columnSpan;
      grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
      area_ = new QScrollArea(this);
      area_->setFrameShape(QFrame::NoFrame);
      area_->setWidgetResizable(true);
      bar = area_->verticalScrollBar()->sizeHint().width();
      grid->removeWidget(label);
      area_->setWidget(label);
      grid->addWidget(area_, row, column, rowSpan, columnSpan);
      area_->show();
    }
    // The box keeps the size it chose for the text, less what the screen lacks.
    const QSize box(qMin(width() + bar, room.width()), qMin(height(), room.height()));
    area_->setMinimumSize(text + box - size());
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
