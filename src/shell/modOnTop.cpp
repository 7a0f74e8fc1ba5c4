#include "shell/modOnTop.h"

#include <QWidget>

namespace modOnTop {
void MakeTopmost(QWidget &window, bool onTop) {
  if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
    return;
  // Changing a window's flags hides it: a shown window is shown again, where it was.
  const bool shown = window.isVisible();
  const QRect place = window.geometry();
  window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (shown) {
    window.setGeometry(place);
    window.show();
  }
}
} // namespace modOnTop
