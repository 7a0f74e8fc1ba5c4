#include "platform/TopBand.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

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

bool bandWindowShown() {
  for (const QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible() && inBand(*w) && ownWindow(*w) && !w->property(joinedKey).toBool())
      return true;
  return false;
}

void leaveIfAlone() {
  if (bandWindowShown())
    return;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->property(joinedKey).toBool()) {
      w->setProperty(joinedKey, QVariant());
      place(*w, false);
    }
}

// Qt sends a window its Show event before it maps the native window, so a window that joins
// there comes up in the band.
class Watcher : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
      auto *window = static_cast<QWidget *>(watched);
      if (!ownWindow(*window))
        return false;
      if (type == QEvent::Hide)
        leaveIfAlone();
      else if (!inBand(*window) && !window->property(underKey).toBool() && bandWindowShown()) {
        window->setProperty(joinedKey, true);
        place(*window, true);
      }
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
    leaveIfAlone();
}

void StayUnder(QWidget &window) { window.setProperty(underKey, true); }
} // namespace TopBand
