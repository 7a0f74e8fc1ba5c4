/*
 * Base window behind each program form: it sizes the window in twips over Qt's pixels, runs
 * Form_Unload through a close that cannot re-enter itself, and passes resize and client-area paint
 * events on to the overridable Form_ hooks. MenuItemArray turns a menu's actions into one indexed
 * Click signal.
 */
#include "platform/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <cmath>

MenuItemArray::MenuItemArray(QMenu *menu, const QStringList &captions) : QObject(menu) {
  for (int i = 0; i < captions.size(); ++i) {
    QAction *action = menu->addAction(captions[i]);
    // The index i is captured by value, so each action emits its own number.
    connect(action, &QAction::triggered, this, [this, i] { emit Click(i); });
    items_ << action;
  }
}

Form::Form(Qt::WindowFlags flags) : QMainWindow(nullptr, flags) {
  auto *client = new QWidget(this);
  setCentralWidget(client);
  client->installEventFilter(this);
}

// Gives back the twips that code set while they still convert to the current pixel size, so a
// width read back equals the one written; after a user resize the pixels decide.
float Form::outerTwips(int pixels, const std::optional<float> &kept) const {
  if (kept && TwipsToPixels(*kept) == pixels)
    return *kept;
  return float(pixels) * TwipsPerPixel;
}

float Form::Width() const { return outerTwips(frameGeometry().width(), width_); }
float Form::Height() const { return outerTwips(frameGeometry().height(), height_); }

void Form::SetWidth(float twips) {
  width_ = twips;
  // Subtracting the frame's extra pixels turns the wanted outer width into the inner width that
  // resize takes.
  resize(TwipsToPixels(twips) - (frameGeometry().width() - width()), height());
}

void Form::SetHeight(float twips) {
  height_ = twips;
  resize(width(), TwipsToPixels(twips) - (frameGeometry().height() - height()));
}

void Form::SetClientSize(float width, float height) {
  // Menu bar and status bar take their places only once the layout has run.
  if (layout())
    layout()->activate();
  const QSize chrome = size() - centralWidget()->size();
  resize(TwipsToPixels(width) + chrome.width(), TwipsToPixels(height) + chrome.height());
}

void Form::Show() {
  show();
  raise();
  activateWindow();
}

void Form::CenterOnScreen() {
  if (const QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void Form::closeEvent(QCloseEvent *event) {
  // A close asked for while the window is closing already (a stop signal during the close, the
  // close box after it) is that same close: the window unloads once.
  if (closing_) {
    event->ignore();
    return;
  }
  closing_ = true;
  int Cancel = 0;
  Form_Unload(Cancel);
  if (Cancel) {
    // Reset so that a later close runs Form_Unload again.
    closing_ = false;
    event->ignore();
    return;
  }
  event->accept();
  if (OnUnloaded)
    OnUnloaded();
  // Deleted later, not at once, because the window is still inside its own event handler.
  deleteLater();
}

void Form::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  Form_Resize();
}

bool Form::eventFilter(QObject *watched, QEvent *event) {
  if (watched == centralWidget() && event->type() == QEvent::Paint)
    Form_Paint();
  return QMainWindow::eventFilter(watched, event);
}
