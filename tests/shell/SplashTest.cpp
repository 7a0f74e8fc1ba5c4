#include <QApplication>
#include <QDeadlineTimer>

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

  const QDeadlineTimer deadline(20000);
  while (!Forms::Loaded<Form1>() && !deadline.hasExpired())
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_NE(Forms::Loaded<Form1>(), nullptr);
  // Each tick adds 2; a few more turns of the event loop bring no further tick.
  EXPECT_EQ(splash.intTemp, 150);
  for (int i = 0; i < 20; ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(splash.intTemp, 150);
  EXPECT_FALSE(splash.Timer2->Enabled());
  EXPECT_TRUE(form().Visible());
  EXPECT_FALSE(splash.Visible());
  EXPECT_EQ(Forms::Loaded<frmSplash>(), &splash);
}

TEST_F(SplashTest, BrandingIsReadAgainWithTheSameValues) {
  modLivrey::strLinkMode = "Website";
  modLivrey::InitBranding();
  const QString website = modLivrey::strWebsite;
  modLivrey::InitBranding();
  EXPECT_EQ(modLivrey::strWebsite, website);
  EXPECT_FALSE(website.contains("://"));
  EXPECT_EQ(modLivrey::strLinkMode, "Website");
  modLivrey::strLinkMode.clear();
}
