/*
 * Checks how the main window lays out its controls when resized. A 7000 by 5000 floor applies to
 * each axis on its own, controls stretch with a larger window by fixed offsets, and a minimized
 * window keeps its layout. Each test shows the form, resizes it and drains the event queue before
 * reading any size.
 */
#include <QApplication>

#include "support/MainWindow.h"

namespace {
// Runs three passes because events handled in one pass can post more, such as a layout that
// follows a resize, and the sizes read afterwards depend on those having run.
void settle() {
  for (int i = 0; i < 3; ++i)
    QApplication::processEvents();
}
} // namespace

class LayoutTest : public MainWindowTest {
protected:
  // The form is shown and settled before any resize, so later sizes are measured against a
  // laid-out window.
  Form1 &shown() {
    Form1 &f = load();
    f.Show();
    settle();
    return f;
  }
  void resizeTo(Form1 &f, float width, float height) {
    f.SetWidth(width);
    f.SetHeight(height);
    settle();
  }
};

TEST_F(LayoutTest, TheSmallestWindow) {
  Form1 &f = shown();
  resizeTo(f, 7000, 5000);

  EXPECT_FLOAT_EQ(f.Width(), 7000);
  EXPECT_FLOAT_EQ(f.Height(), 5000);
  EXPECT_FLOAT_EQ(f.Frame3->Height(), 1465);
  EXPECT_FLOAT_EQ(f.Frame4->Height(), 1465);
  EXPECT_FLOAT_EQ(f.lstPosts->Height(), 235);
  EXPECT_FLOAT_EQ(f.lstNew->Height(), 235);
  EXPECT_FLOAT_EQ(f.lstPosts2->Height(), 115);
  EXPECT_FLOAT_EQ(f.Frame2->Height(), 6460);
  EXPECT_FLOAT_EQ(f.Frame2->Width(), 2920);
  EXPECT_FLOAT_EQ(f.WebBrowser1Host->Width(), 2680);
  EXPECT_FLOAT_EQ(f.WebBrowser1Host->Height(), 4320);
  EXPECT_FLOAT_EQ(f.StatusBar1->PanelWidth(1), 3735);
  EXPECT_FLOAT_EQ(f.StatusBar1->PanelWidth(2), 65);
  EXPECT_FLOAT_EQ(f.StatusBar1->PanelWidth(3), 3200);
  EXPECT_FLOAT_EQ(f.Text5->Width(), 1385);
  EXPECT_FLOAT_EQ(f.Command3->Left(), 2025);
  EXPECT_FLOAT_EQ(f.Command1->Width(), 1290);
  EXPECT_FLOAT_EQ(f.TabStrip2->Height(), 5000);

  // Nothing else moves.
  EXPECT_FLOAT_EQ(f.Frame3->Top(), 5400);
  EXPECT_FLOAT_EQ(f.Frame1->Height(), 4095);
  EXPECT_FLOAT_EQ(f.TabStrip2->Width(), 3735);
  EXPECT_FLOAT_EQ(f.Command1->Left(), 8040);
}

TEST_F(LayoutTest, ATooSmallWindowSpringsBack) {
  Form1 &f = shown();
  // Each axis is clamped separately: 5000 by 9000 becomes 7000 by 9000, and 9000 by 3000 becomes
  // 9000 by 5000. TabStrip2 follows the clamped height.
  const struct {
    float width, height, expectedWidth, expectedHeight;
  } cases[] = {{5000, 9000, 7000, 9000}, {9000, 3000, 9000, 5000}, {3000, 2000, 7000, 5000}};
  for (const auto &c : cases) {
    resizeTo(f, c.width, c.height);
    EXPECT_FLOAT_EQ(f.Width(), c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(f.Height(), c.expectedHeight) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(f.TabStrip2->Height(), c.expectedHeight);
  }
}

TEST_F(LayoutTest, ALargerWindowFollowsItsSize) {
  Form1 &f = shown();
  resizeTo(f, 15000, 12000);
  // Frame3 takes the whole height gain: its height is the window height less its fixed top of 5400
  // and fixed margins.
  EXPECT_FLOAT_EQ(f.Frame3->Height(), 12000 - 315 - 500 - 5400 - 250);
  EXPECT_FLOAT_EQ(f.Frame2->Width(), 15000 - 3840 - 240);
  EXPECT_FLOAT_EQ(f.lstNew->Height(), f.lstPosts->Height());
  EXPECT_FLOAT_EQ(f.Command1->Width(), 15000 - 8040 - 250);
  EXPECT_FLOAT_EQ(f.StatusBar1->PanelWidth(2), 15000 - 3735 - 200 - 3000);
}

TEST_F(LayoutTest, AMinimizedWindowKeepsItsLayout) {
  Form1 &f = shown();
  resizeTo(f, 9000, 7000);
  const float frame3 = f.Frame3->Height();
  f.setWindowState(Qt::WindowMinimized);
  f.resize(100, 100);
  settle();
  EXPECT_FLOAT_EQ(f.Frame3->Height(), frame3);
}
