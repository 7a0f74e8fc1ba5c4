/*
 * Tests the check run that the replies button starts. The run fetches every listed thread in list
 * order from the local server and compares each fetched size with the stored size at the same
 * position. Threads that grew by more than 500 bytes are added to lstNew. SetUp writes five
 * threads and their sizes to the data files and routes a body for each before the form loads. Each
 * test clicks the button, then waits on the status text in panel 1 and on the server's log of
 * requested paths, which grows across runs.
 */
#include "WatcherFixture.h"

// Check runs over five threads served from this machine, stored sizes 200, 200, 10, 10, 10.
class CheckRunTest : public Form1Test {
protected:
  void SetUp() override {
    Form1Test::SetUp();
    QByteArray posts, sizes;
    const QList<QByteArray> stored = {"200", "200", "10", "10", "10"};
    for (int i = 1; i <= 5; ++i) {
      // Each entry ends in a blank line; post i and size i belong together by their position in
      // the two files.
      posts += thread(QStringLiteral("/c%1").arg(i)).toLatin1() + "\r\n\r\n";
      sizes += stored[i - 1] + "\r\n\r\n";
    }
    writeData("posts.txt", posts);
    writeData("sizes.txt", sizes);
    // The 701 bytes are 501 more than the stored 200, so /c1 is reported. The 700 bytes of /c2 are
    // exactly 500 more and are not, which pins the comparison as strictly greater.
    server.route("/c1", QByteArray(701, 'a'));
    server.route("/c2", QByteArray(700, 'a'));
    // These three serve 5 bytes against a stored 10, so a thread that shrank is never reported.
    for (int i = 3; i <= 5; ++i)
      server.route(QStringLiteral("/c%1").arg(i), QByteArray(5, 'a'));
    loadSettled();
  }

  void check() { form().cmdReplies->click(); }
  // A run counts as ended once panel 1's status text begins with "finished".
  bool finished() { return panel(1).startsWith("finished"); }
};

TEST_F(CheckRunTest, ReportsThreadsThatGrewByMoreThan500Bytes) {
  check();
  ASSERT_TRUE(WaitUntil([&] { return finished(); }));
  EXPECT_EQ(panel(1), "finished - 1 new replies found");
  EXPECT_EQ(form().lstNew->Items(), QStringList{thread("/c1")});
  EXPECT_EQ(requestedPaths(), QStringList({"/c1", "/c2", "/c3", "/c4", "/c5"}));
  // A run only reads the stored sizes; a second run reports the same again.
  EXPECT_EQ(sizes(), QStringList({"200", "200", "10", "10", "10"}));
  check();
  // The log already holds five paths from the first run, so waiting for ten keeps the first run's
  // "finished" text from ending this wait early.
  ASSERT_TRUE(WaitUntil([&] { return finished() && requestedPaths().size() == 10; }));
  EXPECT_EQ(form().lstNew->Items(), QStringList{thread("/c1")});
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(CheckRunTest, AFailureStopsTheRunAtItsThread) {
  // With /c3 ending in a connection reset, the run should show one error box and go no further.
  resetRoute("/c3");
  check();
  ASSERT_TRUE(WaitUntil([&] { return !boxes.boxes.isEmpty(); }));
  EXPECT_EQ(boxes.boxes.first().prompt, ClientErrorText(TcpClient::ErrConnectionReset));
  // Lets any queued continuation run, so the checks below prove the run did not move on to post 4.
  QCoreApplication::processEvents();
  EXPECT_EQ(panel(1), "checking post 3");
  EXPECT_EQ(form().lstNew->Items(), QStringList{thread("/c1")});
  EXPECT_EQ(requestedPaths(), QStringList({"/c1", "/c2", "/c3"}));
}

TEST_F(CheckRunTest, ASecondStartMidRunBeginsAgain) {
  holdRoute("/c2");
  check();
  // holdRoute leaves /c2 unanswered; peer is set once that held connection arrives.
  ASSERT_TRUE(WaitUntil([&] { return peer; }));
  EXPECT_EQ(panel(1), "checking post 2");
  EXPECT_EQ(form().lstNew->Items(), QStringList{thread("/c1")});
  server.route("/c2", QByteArray(700, 'a'));
  // This click comes while /c2 is still held. It empties lstNew at once and starts over from /c1,
  // so the log shows /c1 and /c2 twice.
  check();
  EXPECT_TRUE(form().lstNew->Items().isEmpty());
  ASSERT_TRUE(WaitUntil([&] { return finished(); }));
  EXPECT_EQ(panel(1), "finished - 1 new replies found");
  EXPECT_EQ(form().lstNew->Items(), QStringList{thread("/c1")});
  EXPECT_EQ(requestedPaths(), QStringList({"/c1", "/c2", "/c1", "/c2", "/c3", "/c4", "/c5"}));
}

TEST_F(CheckRunTest, JudgesTheFetchedThreadWhenTheListChangesMeanwhile) {
  holdRoute("/c2");
  server.route("/c3", QByteArray(900, 'a'));
  check();
  ASSERT_TRUE(WaitUntil([&] { return peer; }));
  // The first thread goes while the second downloads; the second is judged all the same.
  form().lstPosts->SetListIndex(0);
  form().cmdDel->click();
  // The held /c2 now gets 900 bytes, 700 over its stored 200, and is still reported after the list
  // shifted. /c3's 900 against 10 is reported too.
  peer->write(Response(QByteArray(900, 'a')));
  peer->disconnectFromHost();
  ASSERT_TRUE(WaitUntil([&] { return finished(); }));
  EXPECT_EQ(form().lstNew->Items(), QStringList({thread("/c1"), thread("/c2"), thread("/c3")}));
  EXPECT_EQ(requestedPaths(), QStringList({"/c1", "/c2", "/c3", "/c4", "/c5"}));
}
