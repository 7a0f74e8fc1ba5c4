/*
 * Checks that windows carry the program's icon set at every size from 16 to 128, that
 * modIcon::SetWindowIcon gives the set to the top owner only when its flag asks, and that a set
 * name the program lacks leaves the window with no icon. It also checks that modOnTop::MakeTopmost
 * sets the stays-on-top hint before and after showing, without moving a shown window.
 */
#include <QIcon>
#include <QWindow>

#include "shell/modIcon.h"
#include "shell/modOnTop.h"
#include "support/MainWindow.h"

namespace {
// Lists the icon's available sizes by width, sorted, so the comparison with IconSet does not
// depend on the order QIcon reports them in.
QList<int> Sizes(const QIcon &icon) {
  QList<int> sides;
  for (const QSize &size : icon.availableSizes())
    sides << size.width();
  std::sort(sides.begin(), sides.end());
  return sides;
}
const QList<int> IconSet = {16, 32, 48, 64, 128};
} // namespace

using IconTest = MainWindowTest;

TEST_F(IconTest, TheMainWindowCarriesTheIconSetAtEverySize) {
  Form1 &main = load();
  EXPECT_EQ(Sizes(main.windowIcon()), IconSet);
  for (int side : IconSet)
    EXPECT_FALSE(main.windowIcon().pixmap(side).isNull()) << side;
}

TEST_F(IconTest, TheTopOwnerGetsTheIconOnlyWhenAskedTo) {
  for (bool setAsAppIcon : {true, false}) {
    SCOPED_TRACE(setAsAppIcon);
    QWidget owner;
    auto *owned = new QWidget(&owner, Qt::Dialog);
    modIcon::SetWindowIcon(owned, "AAA", setAsAppIcon);
    EXPECT_EQ(Sizes(owned->windowIcon()), IconSet);
    EXPECT_EQ(Sizes(owner.windowIcon()), setAsAppIcon ? IconSet : QList<int>{});
  }
}

TEST_F(IconTest, AnIconSetTheProgramLacksLeavesTheWindowWithoutIcon) {
  QWidget window;
  modIcon::SetWindowIcon(&window, "AAA", false);
  modIcon::SetWindowIcon(&window, "NOPE", false);
  EXPECT_TRUE(window.windowIcon().availableSizes().isEmpty());
}

TEST_F(IconTest, TopmostBeforeShowingHoldsOnceTheWindowShows) {
  QWidget window;
  modOnTop::MakeTopmost(window, true);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);

  window.show();
  ASSERT_TRUE(window.isVisible());
  // The hint must reach the native window created at show, not only the widget's own flags.
  EXPECT_TRUE(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

TEST_F(IconTest, TopmostKeepsAShownWindowShownInItsPlace) {
  QWidget window;
  window.setGeometry(40, 50, 300, 200);
  window.show();
  const QRect place = window.geometry();
  for (bool onTop : {true, false}) {
    SCOPED_TRACE(onTop);
    modOnTop::MakeTopmost(window, onTop);
    // Setting window flags in Qt hides a shown widget, so this holds MakeTopmost to showing it
    // again.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), place);
    EXPECT_EQ(bool(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint), onTop);
  }
}
