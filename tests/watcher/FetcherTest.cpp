/*
 * Tests MeasurePost, which fetches one address over the wscSizes client, counts the body bytes of
 * the answer and stores that count in lstSizes at the given index. Panel 2 shows the request state
 * and panel 3 the download progress. SetUp lists one thread /t with stored size 7, which every
 * failing case must leave unchanged. measureInPieces holds the route so the test writes the answer
 * itself, one arrival at a time. closeAndWait ends the answer and waits for panel 2 to show
 * "Response completed" before sizes are read.
 */
#include "WatcherFixture.h"

// The page fetcher on the measuring client, against local servers that answer in every shape.
class FetcherTest : public Form1Test {
protected:
  void SetUp() override {
    Form1Test::SetUp();
    loadSettled();
    form().lstPosts->AddItem(thread("/t"));
    form().lstSizes->AddItem("7");
  }

  // Measures /t, handing its answer over piece by piece: each piece arrives on its own.
  void measureInPieces(const QList<QByteArray> &pieces) {
    holdRoute("/t");
    // Cleared so that the wait below sees this measurement's held connection, not one left over
    // from an earlier case.
    peer = nullptr;
    QSignalSpy arrivals(form().wscSizes, &TcpClient::DataArrival);
    form().MeasurePost(thread("/t"), 0);
    ASSERT_TRUE(WaitUntil([&] { return peer; }));
    for (const QByteArray &piece : pieces) {
      const qsizetype before = arrivals.count();
      peer->write(piece);
      peer->flush();
      // Waiting for a new DataArrival after each write keeps two pieces from merging into one
      // read, so every case really delivers the split it names.
      ASSERT_TRUE(WaitUntil([&] { return arrivals.count() > before; }));
    }
  }
  void closeAndWait() {
    peer->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return panel(2) == "Response completed"; }));
  }
};

TEST_F(FetcherTest, RequestIsExactlyTheGetOfTheAddress) {
  server.route("/t/view.php", "page");
  struct Case {
    QString address;
    QByteArray target;
  };
  const Case cases[] = {
      {thread("/t/view.php?id=12&p=3"), "/t/view.php?id=12&p=3"},
      {"http://" + host(), "/"},
      {host() + "/t/view.php", "/t/view.php"},
  };
  for (const Case &c : cases) {
    // Every case starts from the same stored size of 7.
    form().lstSizes->SetList(0, "7");
    form().MeasurePost(c.address, 0);
    ASSERT_TRUE(WaitUntil([&] { return panel(2) == "Response completed"; }))
        << c.address.toStdString();
    // The request is always exactly these lines. An address with no path asks for "/", and one
    // with no scheme still keeps its path.
    EXPECT_EQ(server.requests().last(), "GET " + c.target +
                                            " HTTP/1.1\r\nHost: " + host().toLatin1() +
                                            "\r\nConnection: close\r\nAccept: */*\r\n\r\n");
  }
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(FetcherTest, BodyCountAndProgressWhateverThePieces) {
  const QByteArray head800 = "HTTP/1.1 200 OK\r\nContent-Length: 800\r\n\r\n";
  const QByteArray head600 = "HTTP/1.1 200 OK\r\ncontent-length: 600\r\n\r\n";
  QList<QByteArray> small;
  const QByteArray whole = head800 + QByteArray(500, 'b');
  for (qsizetype i = 0; i < whole.size(); i += 7)
    small << whole.mid(i, 7);
  struct Case {
    const char *name;
    QList<QByteArray> pieces;
    QString size, progress;
  };
  // A whole answer in one arrival shows no progress text. 500 of 800 is 62.5%, shown as 62.
  // Lowercase "content-length" is not read, so no total is known and only the count shows. Without
  // a blank line every byte counts, as in 17 status-line bytes plus 120 giving 137.
  const Case cases[] = {
      {"one piece", {whole}, "500", ""},
      {"head, then the page",
       {head800, QByteArray(500, 'b')},
       "500",
       "Downloaded 500 from 800 (62%)"},
      {"many small pieces", small, "500", "Downloaded 500 from 800 (62%)"},
      {"blank line split",
       {head800.chopped(2), "\r\n" + QByteArray(100, 'b'), QByteArray(200, 'b')},
       "300",
       "Downloaded 300 from 800 (38%)"},
      {"lowercase content-length", {head600, QByteArray(300, 'b')}, "300", "Downloaded 300 bytes"},
      {"no blank line", {"HTTP/1.1 200 OK\r\n", QByteArray(120, 'n')}, "137", ""},
  };
  for (const Case &c : cases) {
    measureInPieces(c.pieces);
    closeAndWait();
    EXPECT_EQ(sizes(), QStringList{c.size}) << c.name;
    EXPECT_EQ(panel(3), c.progress) << c.name;
  }
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(FetcherTest, ProgressOfFiftyPercent) {
  measureInPieces({"HTTP/1.1 200 OK\r\nContent-Length: 600\r\n\r\n", QByteArray(300, 'b')});
  // While the connection is still open, panel 2 reads "Receiving response" and panel 3 already
  // shows the progress.
  EXPECT_EQ(panel(2), "Receiving response");
  EXPECT_EQ(panel(3), "Downloaded 300 from 600 (50%)");
  closeAndWait();
  EXPECT_EQ(sizes(), QStringList{"300"});
}

TEST_F(FetcherTest, ALateAnswerIsWaitedFor) {
  holdRoute("/t");
  form().MeasurePost(thread("/t"), 0);
  ASSERT_TRUE(WaitUntil([&] { return peer && panel(2) == "Request completed"; }));
  // 59 seconds of silence is short of the 60000 ms after which the next test sees a timeout. The
  // size stays 7, and the late answer is still taken.
  Clock::Advance(59000);
  QCoreApplication::processEvents();
  EXPECT_EQ(sizes(), QStringList{"7"});
  peer->write(Response(QByteArray(250, 'l')));
  closeAndWait();
  EXPECT_EQ(sizes(), QStringList{"250"});
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(FetcherTest, FailuresShowTheClientErrorAndStoreNothing) {
  struct Case {
    const char *name;
    std::function<void()> fail;
    short number;
  };
  const Case cases[] = {
      {"reset halfway", [this] { Reset(peer); }, TcpClient::ErrConnectionReset},
      {"never answers", [] { Clock::Advance(60000); }, TcpClient::ErrTimedOut},
  };
  for (const Case &c : cases) {
    boxes.boxes.clear();
    measureInPieces({"HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n", QByteArray(300, 'r')});
    c.fail();
    ASSERT_TRUE(WaitUntil([&] { return !boxes.boxes.isEmpty(); })) << c.name;
    EXPECT_EQ(boxes.boxes.first().prompt, ClientErrorText(c.number)) << c.name;
    EXPECT_EQ(boxes.boxes.first().buttons, vbOKOnly | vbExclamation);
    EXPECT_EQ(boxes.boxes.first().title, "Error");
    // The partial 300 bytes are never stored.
    EXPECT_EQ(sizes(), QStringList{"7"}) << c.name;
  }
}

TEST_F(FetcherTest, AnAddressThatCannotBeFetchedShowsTheStartError) {
  // An https scheme, a CR LF in the target and a space are each refused before any connection.
  // Each gives exactly one box with the start error.
  for (const QString &address :
       QStringList{"https://" + host() + "/t", thread("/t?x=1\r\nX-Injected: 1"), thread("/t x")}) {
    boxes.boxes.clear();
    form().MeasurePost(address, 0);
    ASSERT_EQ(boxes.boxes.size(), 1) << address.toStdString();
    EXPECT_EQ(boxes.boxes.first().prompt, StartErrorText(TcpClient::ErrInvalidAddress));
    EXPECT_EQ(boxes.boxes.first().buttons, vbOKOnly | vbExclamation);
    EXPECT_EQ(boxes.boxes.first().title, "Error");
  }
  // Lets any queued connection attempt happen, so an empty request log proves that none was made.
  QCoreApplication::processEvents();
  EXPECT_TRUE(server.requests().isEmpty());
  EXPECT_EQ(sizes(), QStringList{"7"});
}

TEST_F(FetcherTest, ASecondMeasurementAbandonsTheFirst) {
  form().lstPosts->AddItem(thread("/u"));
  form().lstSizes->AddItem("9");
  holdRoute("/t");
  server.route("/u", QByteArray(444, 'u'));
  form().MeasurePost(thread("/t"), 0);
  ASSERT_TRUE(WaitUntil([&] { return peer; }));
  // Measuring /u at index 1 while /t is still held abandons /t.
  form().MeasurePost(thread("/u"), 1);
  ASSERT_TRUE(WaitUntil([&] { return sizes().last() == "444"; }));
  // The first connection was dropped: its server sees it go, and nothing of it is stored.
  ASSERT_TRUE(WaitUntil([&] { return !peer; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(sizes(), QStringList({"7", "444"}));
  EXPECT_TRUE(boxes.boxes.isEmpty());
}
