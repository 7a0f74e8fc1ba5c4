/*
 * Tests the About window opened from the main window's menu: its captions agree with the main
 * window's own text, and each of Label2, Label3 and Label4 gets a skin label copied in front of it
 * when the window loads. The fixture unloads any About window before and after each test, so
 * Forms::Loaded finds only the window the test itself opened. openAbout triggers the first item of
 * mnuAboutItem and returns the window that is loaded afterwards.
 */
#include "platform/VersionInfo.h"
#include "shell/frmAbout.h"
#include "support/MainWindow.h"

namespace {

class AboutTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Forms::Unload<frmAbout>();
  }
  void TearDown() override {
    Forms::Unload<frmAbout>();
    MainWindowTest::TearDown();
  }
  frmAbout &openAbout() {
    form().mnuAboutItem->Item(0)->trigger();
    return *Forms::Loaded<frmAbout>();
  }
};

TEST_F(AboutTest, ShowsTheBrandingOfTheMainWindowAndAShortVersion) {
  Form1 &f = load();
  frmAbout &about = openAbout();
  EXPECT_TRUE(about.Visible());
  EXPECT_EQ(about.Caption(), "About Postwright");
  EXPECT_EQ(about.Label1->Caption(), "Postwright");
  EXPECT_EQ(about.lblCompany->Caption(), "Tandrel Group");
  EXPECT_EQ(about.lblVersion->Caption(), "2.3");
  EXPECT_EQ(about.lblWebsite->Caption(), VersionInfo::Comments());
  // The main window's caption joins the product label and the company label with " by ", so both
  // windows must show the same two names.
  EXPECT_EQ(f.Caption(), about.Label1->Caption() + " by " + about.lblCompany->Caption());
  EXPECT_EQ(f.Command1->Caption(), "Visit " + about.lblWebsite->Caption());
  EXPECT_FALSE(about.Picture1->pixmap().isNull());
}

// Each plain label gets a skin label of its own place, size, font, caption and visibility, in
// front of it; the plain label stays as it was.
void ExpectMirrored(const frmAbout &about, const QList<Label *> &labels) {
  // Entry 0 of SkinLabel1 is not compared, so plain label i pairs with SkinLabel1[i + 1]; for
  // example, Label3 pairs with SkinLabel1[2].
  ASSERT_EQ(about.SkinLabel1.size(), labels.size() + 1);
  for (int i = 0; i < labels.size(); ++i) {
    const Label *label = labels[i];
    const SkinLabel *skin = about.SkinLabel1[i + 1];
    SCOPED_TRACE(label->Caption().toStdString());
    EXPECT_EQ(skin->Left(), label->Left());
    EXPECT_EQ(skin->Top(), label->Top());
    EXPECT_EQ(skin->Width(), label->Width());
    EXPECT_EQ(skin->Height(), label->Height());
    EXPECT_EQ(skin->Font(), label->Font());
    EXPECT_EQ(skin->Caption(), label->Caption());
    EXPECT_EQ(skin->Visible(), label->Visible());
    EXPECT_EQ(skin->Container(), label->Container());
    // Only a visible label can be hit: the widget at the label's centre must be its skin label,
    // which proves the skin label lies in front.
    if (label->Visible())
      EXPECT_EQ(about.Client()->childAt(label->geometry().center()), skin);
  }
}

TEST_F(AboutTest, PlainLabelsAreMirroredAtEveryLoad) {
  load();
  frmAbout &about = openAbout();
  ASSERT_NO_FATAL_FAILURE(ExpectMirrored(about, {about.Label2, about.Label3, about.Label4}));
  EXPECT_EQ(about.Label3->Caption(), "Owned By:");
  EXPECT_TRUE(about.Label3->Visible());

  // Shown again while loaded: no second mirroring.
  EXPECT_EQ(&openAbout(), &about);
  // Four is entry 0 plus three mirrors; mirroring again would have raised the count.
  EXPECT_EQ(about.SkinLabel1.size(), 4);

  // Closed and opened again: a new window mirrors its own labels.
  about.close();
  frmAbout &again = openAbout();
  EXPECT_NE(&again, &about);
  ASSERT_NO_FATAL_FAILURE(ExpectMirrored(again, {again.Label2, again.Label3, again.Label4}));
}

TEST_F(AboutTest, AHiddenLabelGivesAHiddenSkinLabel) {
  load();
  frmAbout about;
  // Label3 is hidden before RunLoad, so the mirroring sees it hidden.
  about.Label3->SetVisible(false);
  about.RunLoad();
  ASSERT_NO_FATAL_FAILURE(ExpectMirrored(about, {about.Label2, about.Label3, about.Label4}));
  EXPECT_FALSE(about.SkinLabel1[2]->Visible());
  EXPECT_TRUE(about.SkinLabel1[1]->Visible());
}

} // namespace
