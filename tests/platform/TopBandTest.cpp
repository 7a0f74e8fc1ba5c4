#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "platform/MsgBox.h"
#include "platform/TopBand.h"
#include "support/Fixtures.h"
#include "support/LocalHttpServer.h"

namespace {
bool InBand(const QWidget &window) {
  return window.windowHandle() && window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

// As the user brings a window forward; the window system tells the program a moment later.
bool Activate(QWidget &window) {
  window.activateWindow();
  return WaitUntil([&] { return QApplication::activeWindow() == &window; });
}

// A window the user had before, then the band's window, the main window that stays under it,
// and a window opened after them.
class TopBandTest : public ::testing::Test {
protected:
  void SetUp() override {
    before.show();
    ASSERT_TRUE(Activate(before));
    TopBand::Set(help, true);
    help.show();
    TopBand::StayUnder(main);
    main.show();
    opened.show();
  }
  QWidget before, help, main, opened;
};
} // namespace

// While a window of the band is up, the windows and boxes shown after it come up in the band,
// except one that stays under it; once it has gone, those that joined leave the band, the
// shown ones staying on the screen, and what shows from then on stays out.
TEST_F(TopBandTest, WhatShowsWhileABandWindowIsUpJoinsTheBandUntilItGoes) {
  QWidget closedEarly, after;
  closedEarly.show();
  closedEarly.hide();
  bool boxInBand = false;
  EXPECT_EQ(AnswerShownBox([&](QMessageBox &box) { boxInBand = InBand(box); }, "text"), vbOK);

  EXPECT_TRUE(InBand(help));
  EXPECT_TRUE(boxInBand);
  EXPECT_TRUE(InBand(opened));
  EXPECT_FALSE(InBand(before));
  EXPECT_FALSE(InBand(main));

  help.close();
  EXPECT_TRUE(opened.isVisible());
  EXPECT_FALSE(InBand(opened));
  closedEarly.show();
  after.show();
  EXPECT_FALSE(InBand(closedEarly));
  EXPECT_FALSE(InBand(after));
}

// The band is up only while its window is on the screen, not minimised. While it is up, a
// window the user brings forward joins it, except one that stays under it. Minimised, it takes
// the band down; restored, it holds the band again, the windows that left staying out until
// they show or come forward, except a box, which waits for an answer and blocks the band's
// window as well.
TEST_F(TopBandTest, TheBandIsUpWhileItsWindowIsOnTheScreenAndTakesInWhatTheUserBringsForward) {
  ASSERT_TRUE(Activate(main));
  EXPECT_TRUE(InBand(opened));
  EXPECT_FALSE(InBand(before));

  ASSERT_TRUE(Activate(before));
  EXPECT_TRUE(InBand(before));
  ASSERT_TRUE(Activate(main));
  EXPECT_FALSE(InBand(main));

  help.showMinimized();
  EXPECT_TRUE(InBand(help));
  EXPECT_FALSE(InBand(opened));
  EXPECT_FALSE(InBand(before));
  EXPECT_TRUE(opened.isVisible());
  QWidget late;
  late.show();
  EXPECT_FALSE(InBand(late));
  ASSERT_TRUE(Activate(opened));
  EXPECT_FALSE(InBand(opened));
  bool boxInBand = true, boxInBandOnRestore = false;
  EXPECT_EQ(AnswerShownBox(
                [&](QMessageBox &box) {
                  boxInBand = InBand(box);
                  help.showNormal();
                  boxInBandOnRestore = InBand(box);
                },
                "text"),
            vbOK);
  EXPECT_FALSE(boxInBand);
  EXPECT_TRUE(boxInBandOnRestore);

  EXPECT_TRUE(InBand(help));
  EXPECT_FALSE(InBand(opened));
  EXPECT_FALSE(InBand(before));
  EXPECT_FALSE(InBand(late));
  ASSERT_TRUE(Activate(late));
  EXPECT_TRUE(InBand(late));
  opened.hide();
  opened.show();
  EXPECT_TRUE(InBand(opened));
  ASSERT_TRUE(Activate(main));
  EXPECT_FALSE(InBand(main));
}
