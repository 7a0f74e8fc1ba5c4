/*
 * Tests the splash window and branding. Showing the splash reads branding into modLivrey's globals
 * and starts Timer2, whose ticks, driven by the test clock, raise intTemp by 2 each until the main
 * window appears. InitBranding overwrites the branding globals but leaves the link mode alone.
 */
#include "platform/Clock.h"
#include "platform/VersionInfo.h"

#include "shell/frmSplash.h"
#include "shell/modLivrey.h"
#include "support/MainWindow.h"

class SplashTest : public MainWindowTest {
protected:
  void TearDown() override {
    Forms::Unload<frmSplash>();
    MainWindowTest::TearDown();
  }
};

TEST_F(SplashTest, ShowsTheMainWindowAfterSeventyFiveTicksAndStaysLoaded) {
  frmSplash &splash = Forms::Show<frmSplash>();
  EXPECT_EQ(modLivrey::strProduct, "Postwright");
  EXPECT_EQ(modLivrey::strCompany, "Tandrel Group");
  EXPECT_TRUE(modLivrey::blnSkinned);
  EXPECT_TRUE(splash.Timer2->Enabled());
  EXPECT_TRUE(splash.Visible());

  // Each tick adds 2: the main window comes with the 75th tick, at 150 ms, and not before.
  Clock::Advance(148);
  // 148 ms is 74 ticks, one short of the main window.
  EXPECT_EQ(splash.intTemp, 148);
  EXPECT_EQ(Forms::Loaded<Form1>(), nullptr);
  Clock::Advance(2);
  ASSERT_NE(Forms::Loaded<Form1>(), nullptr);
  EXPECT_EQ(splash.intTemp, 150);
  Clock::Advance(100);
  EXPECT_EQ(splash.intTemp, 150);
  // After the 75th tick the timer is off and intTemp stays at 150 even 100 ms later; the splash is
  // hidden but stays loaded.
  EXPECT_FALSE(splash.Timer2->Enabled());
  EXPECT_TRUE(form().Visible());
  EXPECT_FALSE(splash.Visible());
  EXPECT_EQ(Forms::Loaded<frmSplash>(), &splash);
}

TEST_F(SplashTest, BrandingIsReadAgainOverWhatTheGlobalsHeld) {
  modLivrey::strProduct = "stale";
  modLivrey::strCompany = "stale";
  modLivrey::strWebsite = "stale";
  modLivrey::blnSkinned = false;
  modLivrey::strLinkMode = "Website";
  modLivrey::InitBranding();
  EXPECT_EQ(modLivrey::strProduct, "Postwright");
  EXPECT_EQ(modLivrey::strCompany, "Tandrel Group");
  // The website is the version info's Comments field, bare and without a scheme; the opener puts
  // one in front.
  EXPECT_EQ(modLivrey::strWebsite, VersionInfo::Comments());
  EXPECT_FALSE(modLivrey::strWebsite.contains("://"));
  EXPECT_TRUE(modLivrey::blnSkinned);
  // The link mode is the window's own choice, not part of the branding.
  EXPECT_EQ(modLivrey::strLinkMode, "Website");
  // Cleared so the mode set here does not leak into later tests.
  modLivrey::strLinkMode.clear();
}
