#include <QSignalSpy>
#include <gtest/gtest.h>

#include "platform/CommonControls.h"
#include "support/LocalHttpServer.h"
#include "support/TabStrips.h"

namespace {

// A strip is placed before its tabs are added, as a window's design makes it.
TEST(TabStripTest, TabsShowWholeWithinTheStrip) {
  const struct {
    const char *name;
    float height;
    int grownPointSize; // a font given once the strip shows, or none
  } cases[] = {{"tall strip", 3000, 0},
               {"strip lower than its tabs", 300, 0},
               {"larger font once shown", 3000, 24}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    window.resize(800, 300);
    TabStrip strip(&window);
    strip.Move(150, 150, 10500, c.height);
    strip.AddTab("Show All", "all");
    strip.AddTab("New Replies ", "replies");
    window.show();
    if (c.grownPointSize) {
      QFont font = strip.Font();
      font.setPointSize(c.grownPointSize);
      const int before = strip.Bar()->height();
      strip.SetFont(font);
      ASSERT_TRUE(WaitUntil([&] { return strip.Bar()->height() > before; }));
    }
    EXPECT_TRUE(TabsShowWhole(strip));

    QSignalSpy clicks(&strip, &TabStrip::Click);
    ClickTab(strip, 2);
    EXPECT_EQ(strip.SelectedIndex(), 2);
    EXPECT_EQ(clicks.count(), 1);
  }
}
} // namespace
