/*
 * Checks and clicks the tabs of a TabStrip through its QTabBar. Tabs are counted from 1, as
 * callers give them, and shifted to the bar's 0-based index. TabsShowWhole gathers every fault of
 * every tab into one message instead of stopping at the first.
 */
#include "TabStrips.h"

#include <QTest>

#include "platform/CommonControls.h"

namespace {
QPoint TabCentreInWindow(const TabStrip &strip, int index) {
  const QTabBar *bar = strip.Bar();
  // Tab 1 is bar index 0; its centre is mapped to window coordinates so that childAt can tell what
  // lies on top there.
  return bar->mapTo(bar->window(), bar->tabRect(index - 1).center());
}
} // namespace

::testing::AssertionResult TabsShowWhole(const TabStrip &strip) {
  const QTabBar *bar = strip.Bar();
  QStringList faults;
  for (int i = 1; i <= bar->count(); ++i) {
    const QString text = bar->tabText(i - 1);
    const QRect tab = bar->tabRect(i - 1);
    // Both checks are strict: a tab exactly as wide as its caption counts as too small.
    if (tab.width() <= bar->fontMetrics().horizontalAdvance(text) ||
        tab.height() <= bar->fontMetrics().height())
      faults << text + ": too small for its caption";
    if (!bar->isVisible() || !bar->rect().contains(tab) ||
        !strip.rect().contains(QRect(bar->mapTo(&strip, tab.topLeft()), tab.size())))
      faults << text + ": cut off";
    if (bar->window()->childAt(TabCentreInWindow(strip, i)) != bar)
      faults << text + ": covered";
  }
  if (faults.isEmpty())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << faults.join("; ").toStdString();
}

void ClickTab(const TabStrip &strip, int index) {
  QWidget *window = strip.window();
  const QPoint at = TabCentreInWindow(strip, index);
  // When nothing lies at that point, no click is sent.
  if (QWidget *target = window->childAt(at))
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(window, at));
}
