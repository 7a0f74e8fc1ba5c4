#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/VersionInfo.h"
#include "shell/frmWebsite.h"
#include "shell/modLivrey.h"
#include "support/MainWindow.h"

namespace {

class WebsiteTest : public MainWindowTest {
protected:
  // Each test starts with no opener loaded and an empty mode, since both outlive a test.
  void SetUp() override {
    MainWindowTest::SetUp();
    Forms::Unload<frmWebsite>();
    modLivrey::strLinkMode.clear();
  }
  void TearDown() override {
    Forms::Unload<frmWebsite>();
    modLivrey::strLinkMode.clear();
    MainWindowTest::TearDown();
  }
  frmWebsite *opener() { return Forms::Loaded<frmWebsite>(); }

  // Captures the URLs the code asks the desktop to open instead of opening them.
  Desktop::OpenUrlRecorder desktop;
};

TEST_F(WebsiteTest, TwoClicksWithinTenSecondsOpenTheSiteOnceAndAClickAfterOpensItAgain) {
  Form1 &f = load();
  const QUrl site("http://" + VersionInfo::Comments());
  f.Command1->click();
  ASSERT_EQ(desktop.urls, QList<QUrl>{site});
  EXPECT_EQ(desktop.urls[0].scheme(), "http");
  EXPECT_EQ(modLivrey::strLinkMode, "");
  ASSERT_NE(opener(), nullptr);
  EXPECT_FALSE(opener()->Visible());

  // The opener counts from its own load; a click in between neither opens nor restarts it.
  Clock::Advance(5000);
  f.Command1->click();
  EXPECT_EQ(desktop.urls.size(), 1);
  // 5000 + 4999 ms after its load the opener is still loaded; one more ms makes 10000 and it
  // unloads.
  Clock::Advance(4999);
  EXPECT_NE(opener(), nullptr);
  EXPECT_EQ(desktop.urls.size(), 1);
  Clock::Advance(1);
  EXPECT_EQ(opener(), nullptr);

  f.Command1->click();
  EXPECT_EQ(desktop.urls, QList<QUrl>({site, site}));
  Clock::Advance(10000);
  EXPECT_EQ(opener(), nullptr);
  f.Command1->click();
  EXPECT_EQ(desktop.urls.size(), 3);
}

TEST_F(WebsiteTest, WithoutTheWebsiteModeTheOpenerOpensNothing) {
  load();
  // Case and a trailing space both matter: only exactly "Website" opens the link.
  for (const QString mode : {"", "website", "Website "}) {
    modLivrey::strLinkMode = mode;
    Forms::Load<frmWebsite>();
    EXPECT_TRUE(desktop.urls.isEmpty());
    // The opener leaves a mode it does not act on unchanged.
    EXPECT_EQ(modLivrey::strLinkMode, mode);
    Forms::Unload<frmWebsite>();
  }
}

struct LinkCase {
  const char *website;
  const char *link;
};

// Names each parameter by its website in the test output.
void PrintTo(const LinkCase &c, std::ostream *os) { *os << '"' << c.website << '"'; }

class WebsiteLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(WebsiteLink, HttpGoesInFrontOnlyWhenNoSchemeIsThere) {
  EXPECT_EQ(frmWebsite::Link(GetParam().website), GetParam().link);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, WebsiteLink,
    ::testing::Values(LinkCase{"www.example.org", "http://www.example.org"},
                      LinkCase{"example.org/forum/index", "http://example.org/forum/index"},
                      LinkCase{"HTTP://example.org", "HTTP://example.org"},
                      LinkCase{"hTtPs://example.org/a", "hTtPs://example.org/a"},
                      LinkCase{"example.org/?to=http://other.org",
                               "example.org/?to=http://other.org"},
                      LinkCase{"example.org/https://", "example.org/https://"},
                      LinkCase{"ftp://example.org", "http://ftp://example.org"}));

} // namespace
