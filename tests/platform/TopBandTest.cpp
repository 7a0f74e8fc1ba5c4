#include <QMessageBox>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "platform/MsgBox.h"
#include "platform/TopBand.h"
#include "support/Fixtures.h"

namespace {
bool InBand(const QWidget &window) {
  return window.windowHandle() && window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}
} // namespace

// While a window of the band is shown, the windows and boxes shown after it come up in the band,
// except one that stays under it; once it has gone, those that joined leave the band, the
// shown ones staying on the screen, and what shows from then on stays out.
TEST(TopBandTest, WhatShowsWhileABandWindowIsUpJoinsTheBandUntilItGoes) {
  QWidget before, help, main, opened, closedEarly, after;
  before.show();
  TopBand::Set(help, true);
  help.show();
  TopBand::StayUnder(main);
  main.show();
  opened.show();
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
