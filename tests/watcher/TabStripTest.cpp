/*
 * Shows the main window and checks that both tab strips draw every tab whole. Clicking tabs swaps
 * panels: on TabStrip1, tab 1 shows lstPosts with cmdAdd and cmdDel, and tab 2 shows lstNew with
 * cmdReplies. On TabStrip2, tab 2 shows Frame3 and tab 1 shows Frame4. The clicks go 2, 1, 2 so
 * both directions of each switch are checked.
 */
#include "support/MainWindow.h"
#include "support/TabStrips.h"

namespace {

// The main window's two tab strips, shown and clicked as the user does.
class TabStripTest : public MainWindowTest {};

TEST_F(TabStripTest, BothStripsShowTheirTabsAndAClickSwitchesThePanel) {
  Form1 &f = load();
  f.Show();
  EXPECT_TRUE(TabsShowWhole(*f.TabStrip2));
  ClickTab(*f.TabStrip2, 2);
  ASSERT_TRUE(f.Frame3->isVisible());
  EXPECT_FALSE(f.Frame4->isVisible());
  EXPECT_TRUE(TabsShowWhole(*f.TabStrip1));

  const struct {
    int tab;
    bool all;
  } clicks[] = {{2, false}, {1, true}, {2, false}};
  for (const auto &c : clicks) {
    SCOPED_TRACE(c.tab);
    ClickTab(*f.TabStrip1, c.tab);
    EXPECT_EQ(f.TabStrip1->SelectedIndex(), c.tab);
    EXPECT_EQ(f.lstPosts->isVisible(), c.all);
    EXPECT_EQ(f.cmdAdd->isVisible(), c.all);
    EXPECT_EQ(f.cmdDel->isVisible(), c.all);
    EXPECT_EQ(f.lstNew->isVisible(), !c.all);
    EXPECT_EQ(f.cmdReplies->isVisible(), !c.all);
  }

  ClickTab(*f.TabStrip2, 1);
  EXPECT_TRUE(f.Frame4->isVisible());
  EXPECT_FALSE(f.Frame3->isVisible());
}
} // namespace
