#include <QWebEnginePage>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Clock.h"
#include "platform/EventQueue.h"
#include "platform/WebBrowser.h"
#include "support/Fixtures.h"
#include "support/LocalHttpServer.h"
#include "support/TestEnv.h"

namespace {

TEST(EventQueueTest, HeldEventsComeAfterTheHoldInOrderAndOnlyForLiveReceivers) {
  QObject kept;
  auto gone = std::make_unique<QObject>();
  QStringList seen;
  {
    const EventQueue::Hold hold;
    EventQueue::Deliver(&kept, [&] { seen << "1"; });
    EventQueue::Deliver(gone.get(), [&] { seen << "dropped"; });
    EventQueue::Deliver(&kept, [&] {
      seen << "2 begins";
      // Delivered from inside a handler: runs once this one has ended.
      EventQueue::Deliver(&kept, [&] { seen << "3"; });
      seen << "2 ends";
    });
    gone.reset();
    EXPECT_TRUE(EventQueue::Holding());
  }
  EXPECT_TRUE(seen.isEmpty());
  ASSERT_TRUE(WaitUntil([&] { return seen.contains("3"); }));
  EXPECT_EQ(seen, QStringList({"1", "2 begins", "2 ends", "3"}));
  EXPECT_FALSE(EventQueue::Holding());

  EventQueue::Deliver(&kept, [&] { seen << "at once"; });
  EXPECT_EQ(seen.last(), "at once");
}

// Every event source of the platform, firing while the program waits in a document call: the
// handlers run after the call has returned, in the order their events came.
class EventDisciplineTest : public TestEnv {
protected:
  void SetUp() override {
    TestEnv::SetUp();
    ASSERT_TRUE(server.isListening());
    server.route("/page", Page("Start", "<p>page</p>"));
    int completed = 0;
    QObject::connect(&browser, &WebBrowser::DownloadComplete, [&] { ++completed; });
    browser.Navigate(server.url("/page").toString());
    ASSERT_TRUE(WaitUntil([&] { return completed > 0; }));
    QObject::disconnect(&browser, &WebBrowser::DownloadComplete, nullptr, nullptr);
  }

  LocalHttpServer server;
  WebBrowser browser;
  QStringList seen;
};

TEST_F(EventDisciplineTest, EventsDuringADocumentCallRunAfterItInOrder) {
  ClockTimer first;
  ClockTimer second;
  QObject::connect(&first, &ClockTimer::Tick, [&] { seen << "tick 1"; });
  QObject::connect(&second, &ClockTimer::Tick, [&] { seen << "tick 2"; });
  first.Start(100, true);
  second.Start(200, true);
  QObject::connect(&browser, &WebBrowser::TitleChange,
                   [&](const QString &title) { seen << "title " + title; });
  // Straight from the page, outside the program's events: time moves on while the call waits,
  // once after each title the page sets.
  QObject::connect(browser.page(), &QWebEnginePage::titleChanged, [&](const QString &title) {
    if (title == "A" || title == "B") {
      seen << "during " + title;
      Clock::Advance(100);
    }
  });

  const QString stall = "{ const end = Date.now() + 300; while (Date.now() < end) {} }\n";
  ASSERT_TRUE(browser.RunScript("document.title = 'A';\n" + stall + "document.title = 'B';\n" +
                                stall + "true"));
  seen << "returned";
  ASSERT_TRUE(WaitUntil([&] { return seen.contains("tick 2"); }));
  EXPECT_EQ(seen, QStringList({"during A", "during B", "returned", "title A", "tick 1", "title B",
                               "tick 2"}));
}

} // namespace
