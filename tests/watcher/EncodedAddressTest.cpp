#include "WatcherFixture.h"
#include "platform/WebBrowser.h"
#include "support/Fixtures.h"

// Threads whose addresses hold percent escapes, watched from the browser and checked again.
class EncodedAddressTest : public Form1Test {
protected:
  void SetUp() override {
    Form1Test::SetUp();
    for (const QString &path : paths)
      server.route(path, QByteArray(100, 'a'));
    loadSettled();
    QObject::connect(form().WebBrowser1, &WebBrowser::DownloadComplete, [this] { ++completed; });
  }

  // The address as written, escapes and all (the server's QUrl would show them decoded).
  QString address(const QString &path) const { return "http://" + host() + path; }

  // Opens the address in the browser and presses "Watch This Post", waiting for the measurement
  // to end either way.
  void watch(const QString &path) {
    const int before = completed;
    form().WebBrowser1->Navigate(address(path));
    ASSERT_TRUE(RunUntil([&] { return completed > before; })) << path.toStdString();
    const qsizetype boxCount = boxes.boxes.size();
    form().cmdAdd->click();
    ASSERT_TRUE(WaitUntil(
        [&] { return panel(2) == "Response completed" || boxes.boxes.size() > boxCount; }));
  }

  // The targets that the fetcher asked for; the browser's own requests carry a User-Agent.
  QStringList fetchedPaths() const {
    QStringList fetched;
    for (const QByteArray &head : server.requests())
      if (!head.contains("\r\nUser-Agent:"))
        fetched << QString::fromLatin1(head.split(' ').value(1));
    return fetched;
  }

  const QStringList paths = {"/a%20b", "/caf%C3%A9", "/plain"};
  int completed = 0;
};

TEST_F(EncodedAddressTest, ThreadsAreListedAndFetchedWithTheirEscapes) {
  QStringList addresses;
  for (const QString &path : paths) {
    watch(path);
    addresses << address(path);
  }
  EXPECT_TRUE(boxes.boxes.isEmpty());
  EXPECT_EQ(form().lstPosts->Items(), addresses);
  EXPECT_EQ(sizes(), QStringList({"100", "100", "100"}));
  EXPECT_EQ(fetchedPaths(), paths);

  // Every thread grew: a check run fetches each one as listed and reports all three.
  for (const QString &path : paths)
    server.route(path, QByteArray(700, 'a'));
  form().cmdReplies->click();
  ASSERT_TRUE(WaitUntil([&] { return panel(1).startsWith("finished"); }));
  EXPECT_EQ(panel(1), "finished - 3 new replies found");
  EXPECT_EQ(form().lstNew->Items(), addresses);
  EXPECT_EQ(fetchedPaths(), paths + paths);
  EXPECT_TRUE(boxes.boxes.isEmpty());

  // The same page watched again is the same thread.
  watch(paths[0]);
  EXPECT_EQ(form().lstPosts->Items(), addresses);
  EXPECT_EQ(sizes(), QStringList({"700", "100", "100"}));
}
