#include "platform/TopBand.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace TopBand {
namespace {
const char *const joinedKey = "topBandJoined";
const char *const underKey = "topBandStaysUnder";

bool inBand(const QWidget &window) {
  return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// setWindowFlag would hide a shown window; this changes the band of its native window as it
// stands.
void place(QWidget &window, bool onTop) {
  const Qt::WindowFlags flags = window.windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop);
  window.overrideWindowFlags(flags);
  if (QWindow *native = window.windowHandle())
    native->setFlags(flags);
}

// Menus, tooltips and splash screens come and go with what opened them.
bool ownWindow(const QWidget &widget) {
  const Qt::WindowType type = widget.windowType();
  return widget.isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

// A window put into the band holds it up while it is on the screen. A minimised window is still
// visible to Qt, but it no longer covers anything.
bool holdsBand(const QWidget &window) {
  return window.isVisible() && !window.isMinimized() && inBand(window) && ownWindow(window) &&
         !window.property(joinedKey).toBool();
}

bool bandUp() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(), [](QWidget *w) { return holdsBand(*w); });
}

void joinIfUp(QWidget &window) {
  if (!inBand(window) && !window.property(underKey).toBool() && bandUp()) {
    window.setProperty(joinedKey, true);
    place(window, true);
  }
}

void leaveIfDown() {
  if (bandUp())
    return;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->property(joinedKey).toBool()) {
      w->setProperty(joinedKey, QVariant());
      place(*w, false);
    }
}

// Qt sends a window its Show event before it maps the native window, so a window that joins
// there comes up in the band. A window that is minimised gets a Hide event, and one restored a
// Show event, once its state has changed. A window activated by the user, through a click, the
// keyboard or a task bar, joins as the window manager raises it.
class Watcher : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::WindowActivate && type != QEvent::Hide)
      return false;
    if (!watched->isWidgetType())
      return false;
    auto *window = static_cast<QWidget *>(watched);
    if (!ownWindow(*window))
      return false;
    if (type == QEvent::Hide) {
      leaveIfDown();
    } else if (holdsBand(*window)) {
      // A box waiting for an answer blocks the band's windows as well: coming back, they must
      // not cover it. The window manager may have put the window that came back above it.
      for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal() && ownWindow(*w)) {
          joinIfUp(*w);
          w->raise();
        }
    } else {
      joinIfUp(*window);
    }
    return false;
  }
};

void watchOnce() {
  static bool watching = false;
  if (watching)
    return;
  watching = true;
  qApp->installEventFilter(new Watcher(qApp));
}
} // namespace

void Set(QWidget &window, bool inBand) {
  watchOnce();
  window.setProperty(joinedKey, QVariant());
  place(window, inBand);
  if (!inBand)
    leaveIfDown();
}

void StayUnder(QWidget &window) { window.setProperty(underKey, true); }
} // namespace TopBand
