#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/TcpClient.h"
#include "platform/WebBrowser.h"
#include "support/Fixtures.h"
#include "support/LocalHttpServer.h"
#include "support/TestEnv.h"

namespace {

// A document call that waits while a socket and a timer have things to say: the page keeps the
// call busy until the test has made every event arrive, asking the server in a busy loop.
class EventDisciplineTest : public TestEnv {
protected:
  void SetUp() override {
    TestEnv::SetUp();
    server.route("/page", Page("Page", "<p>page</p>"));
    server.rawRoute("/state", [this](QTcpSocket *socket, const QByteArray &) {
      const QByteArray body = allArrived ? "done" : "wait";
      socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nCache-Control: no-store\r\n"
                    "Content-Length: " +
                    QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
      socket->disconnectFromHost();
    });
    int completed = 0;
    QObject::connect(&browser, &WebBrowser::DownloadComplete, [&] { ++completed; });
    browser.resize(400, 300);
    browser.show();
    browser.Navigate(server.url("/page").toString());
    ASSERT_TRUE(WaitUntil([&] { return completed > 0; }));
    QObject::disconnect(&browser, &WebBrowser::DownloadComplete, nullptr, nullptr);

    ASSERT_TRUE(peers.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&peers, &QTcpServer::newConnection,
                     [this] { peer = peers.nextPendingConnection(); });
  }

  void record(const QString &event) {
    EXPECT_FALSE(inCall) << event.toStdString() << " ran inside the document call";
    seen << event;
  }

  // Busy until the server says every event has arrived; a cap keeps a broken test from hanging.
  static QString WaitingScript() {
    return QStringLiteral(
        "{ const end = Date.now() + 8000; let n = 0;\n"
        "  while (Date.now() < end) {\n"
        "    const r = new XMLHttpRequest(); r.open('GET', '/state?n=' + (n++), false);\n"
        "    r.send(); if (r.responseText === 'done') break; } }\n"
        "'returned'");
  }

  LocalHttpServer server;
  WebBrowser browser;
  QTcpServer peers;
  QPointer<QTcpSocket> peer;
  bool inCall = false;
  bool allArrived = false;
  QStringList seen;
};

TEST_F(EventDisciplineTest, SocketAndTimerEventsWaitForTheDocumentCallAndKeepTheirOrder) {
  struct Case {
    bool timerFirst;
    QStringList order;
  };
  const Case cases[] = {
      {false, {"DataArrival reply", "Tick", "Close"}},
      {true, {"Tick", "DataArrival reply", "Close"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.timerFirst ? "timer first" : "data first");
    TcpClient client;
    ClockTimer timer;
    QObject::connect(&client, &TcpClient::Connected, [&] { record("Connect"); });
    QObject::connect(&client, &TcpClient::DataArrival, [&](qint64 bytes) {
      const QByteArray data = client.GetData();
      EXPECT_EQ(bytes, data.size());
      record("DataArrival " + QString::fromLatin1(data));
    });
    QObject::connect(&client, &TcpClient::Closed, [&] { record("Close"); });
    QObject::connect(&client, &TcpClient::Error, [&](short number, const QString &) {
      record(QString("Error %1").arg(number));
    });
    QObject::connect(&timer, &ClockTimer::Tick, [&] { record("Tick"); });

    short number = 0;
    peer = nullptr;
    seen.clear();
    allArrived = false;
    ASSERT_TRUE(client.Connect("127.0.0.1", peers.serverPort(), &number));
    ASSERT_TRUE(WaitUntil([&] { return peer && seen.contains("Connect"); }));
    seen.clear();
    timer.Start(1000, true);

    // Inside the call the peer writes, the timer falls due and the peer closes. The client's
    // socket reads before the test sees the data, so with data first its arrival is queued first.
    QTcpSocket *clientSocket = client.findChild<QTcpSocket *>();
    ASSERT_TRUE(clientSocket);
    QObject::connect(clientSocket, &QTcpSocket::readyRead, [&] {
      if (!c.timerFirst)
        Clock::Advance(1000);
      peer->disconnectFromHost();
    });
    QObject::connect(clientSocket, &QTcpSocket::disconnected, [&] { allArrived = true; });
    QTimer kick;
    kick.setSingleShot(true);
    QObject::connect(&kick, &QTimer::timeout, [&] {
      EXPECT_TRUE(inCall);
      if (c.timerFirst)
        Clock::Advance(1000);
      peer->write("reply");
      peer->flush();
    });
    kick.start(0);

    inCall = true;
    const std::optional<QVariant> result = browser.RunScript(WaitingScript(), 10000);
    inCall = false;
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, QVariant("returned"));
    ASSERT_TRUE(allArrived) << "the events did not all arrive during the call";
    EXPECT_TRUE(seen.isEmpty());

    ASSERT_TRUE(WaitUntil([&] { return seen.size() >= 3; }));
    EXPECT_EQ(seen, c.order);
  }
}

} // namespace
