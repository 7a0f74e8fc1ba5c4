#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <utility>

#include "platform/Clock.h"
#include "platform/EventQueue.h"
#include "platform/TcpClient.h"
#include "support/LocalHttpServer.h"
#include "support/QtPrinters.h"

namespace {
// Records every event of a client, in order.
struct Events {
  explicit Events(TcpClient &client) {
    QObject::connect(&client, &TcpClient::Connected, [this] { log << "Connect"; });
    QObject::connect(&client, &TcpClient::SendComplete, [this] { log << "SendComplete"; });
    QObject::connect(&client, &TcpClient::DataArrival, [this, &client](qint64 n) {
      const QByteArray data = client.GetData();
      EXPECT_EQ(n, data.size());
      arrived += n;
      received += data;
    });
    QObject::connect(&client, &TcpClient::Closed, [this] {
      log << "Close";
      receivedAtClose = received.size();
    });
    QObject::connect(&client, &TcpClient::Error, [this](short number, const QString &text) {
      log << QStringLiteral("Error %1 %2").arg(number).arg(text);
    });
  }
  bool ended() const {
    return !log.isEmpty() && (log.last() == "Close" || log.last().startsWith("Error"));
  }
  QStringList log;
  QByteArray received;
  qint64 arrived = 0; // the sum of the counts that DataArrival reported
  qint64 receivedAtClose = -1;
};

// Bytes whose order shows: a piece delivered twice, late or not at all breaks the sequence.
QByteArray Sequence(qint64 size) {
  QByteArray data(size, Qt::Uninitialized);
  for (qint64 i = 0; i < size; ++i)
    data[i] = char(i % 251);
  return data;
}

class TcpClientTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      peer = server.nextPendingConnection();
      QObject::connect(peer, &QTcpSocket::readyRead, [this] { request += peer->readAll(); });
    });
  }
  void connectClient(const QByteArray &send = "hello") {
    short number = 0;
    const qsizetype connects = events.log.count("Connect");
    peer = nullptr;
    request.clear();
    ASSERT_TRUE(client.Connect("127.0.0.1", server.serverPort(), &number));
    ASSERT_TRUE(WaitUntil([&] { return events.log.count("Connect") > connects && peer; }));
    client.SendData(send);
    ASSERT_TRUE(WaitUntil([&] { return request == send; }));
  }
  // Ends the peer's side with a reset instead of a close.
  void resetPeer() {
    const linger hard{1, 0};
    ::setsockopt(int(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    peer->abort();
  }
  // The client holds everything back that it may and the server can send no more.
  bool senderHeldBack(qint64 waiting = TcpClient::WaitingLimit) {
    pollfd fd{int(peer->socketDescriptor()), POLLOUT, 0};
    return client.BytesWaiting() == waiting && ::poll(&fd, 1, 0) == 0 && peer->bytesToWrite() > 0;
  }

  QTcpServer server;
  QPointer<QTcpSocket> peer;
  QByteArray request;
  TcpClient client;
  Events events{client};
};
} // namespace

TEST_F(TcpClientTest, AnOrderlyCloseEndsWithClose) {
  connectClient();
  EXPECT_TRUE(events.log.contains("SendComplete"));
  peer->write("first part ");
  peer->flush();
  ASSERT_TRUE(WaitUntil([&] { return events.received == "first part "; }));
  peer->write("and the rest");
  peer->disconnectFromHost();
  ASSERT_TRUE(WaitUntil([&] { return events.ended(); }));
  EXPECT_EQ(events.received, "first part and the rest");
  EXPECT_EQ(events.log.last(), "Close");
}

TEST_F(TcpClientTest, AResetHalfwayEndsWithAnErrorNotAClose) {
  connectClient();
  peer->write(QByteArray(4000, 'h'));
  peer->flush();
  ASSERT_TRUE(WaitUntil([&] { return events.received.size() == 4000; }));
  resetPeer();
  ASSERT_TRUE(WaitUntil([&] { return events.ended(); }));
  EXPECT_EQ(events.log.last(), "Error 10054 The connection was reset by the remote side");
  EXPECT_FALSE(events.log.contains("Close"));
}

TEST_F(TcpClientTest, CloseRaisesNothingOfTheDroppedConnection) {
  connectClient();
  const QStringList before = events.log;
  peer->write("late data");
  peer->flush();
  client.Close();
  ASSERT_TRUE(WaitUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
  // A later connection of the same client works as the first did.
  connectClient("again");
  EXPECT_EQ(events.log, before + QStringList({"Connect", "SendComplete"}));
  EXPECT_TRUE(events.received.isEmpty());
}

TEST_F(TcpClientTest, SixtySecondsOfSilenceEndWithATimeout) {
  connectClient();
  peer->write("some");
  peer->flush();
  ASSERT_TRUE(WaitUntil([&] { return events.received == "some"; }));
  Clock::Advance(59999);
  QCoreApplication::processEvents();
  EXPECT_FALSE(events.ended());
  Clock::Advance(1);
  ASSERT_TRUE(WaitUntil([&] { return events.ended(); }));
  EXPECT_EQ(events.log.last(), "Error 10060 The connection timed out");
  // The silent server sees the connection go.
  EXPECT_TRUE(WaitUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(TcpClientTest, ARefusedConnectionIsAnError) {
  const quint16 port = server.serverPort();
  server.close();
  short number = 0;
  ASSERT_TRUE(client.Connect("127.0.0.1", port, &number));
  ASSERT_TRUE(WaitUntil([&] { return events.ended(); }));
  EXPECT_EQ(events.log, QStringList{"Error 10061 The connection was refused"});
}

TEST_F(TcpClientTest, HostTextThatNamesNoHostFailsAtTheStart) {
  for (const QString &host : QStringList{"", "https:", "127.0.0.1:8080", "a b", "a\r\nb"}) {
    short number = 0;
    EXPECT_FALSE(client.Connect(host, 80, &number)) << host.toStdString();
    EXPECT_EQ(number, TcpClient::ErrInvalidAddress);
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(events.log.isEmpty());
}

// A server much faster than a program whose events are held: what waits in the client stays
// within its limit, TCP holds the server back, and after the hold every byte comes, then Close.
TEST_F(TcpClientTest, HeldEventsHoldTheSenderBackAndLoseNothing) {
  connectClient();
  const QByteArray page = Sequence(48 << 20);
  {
    EventQueue::Hold hold;
    peer->write(page);
    peer->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return senderHeldBack(); }));
    for (int i = 0; i < 10; ++i)
      QCoreApplication::processEvents();
    EXPECT_EQ(client.BytesWaiting(), TcpClient::WaitingLimit);
    EXPECT_GT(peer->bytesToWrite(), 0);
    EXPECT_TRUE(events.received.isEmpty());
  }
  ASSERT_TRUE(WaitUntil([&] { return events.ended(); }, 30000));
  EXPECT_EQ(events.log.count("Close"), 1);
  EXPECT_EQ(events.log.last(), "Close");
  EXPECT_EQ(events.receivedAtClose, page.size());
  EXPECT_EQ(events.arrived, page.size());
  EXPECT_TRUE(events.received == page) << "the data came out of order";
}

// A handler that waits in an event loop of its own, as a modal box does, while the server goes on
// sending: what came meanwhile is taken up when it returns.
TEST_F(TcpClientTest, AHandlerThatWaitsInItsOwnLoopLosesNothing) {
  connectClient();
  const QByteArray page = Sequence(16 << 20);
  bool held = false;
  QObject::connect(&client, &TcpClient::DataArrival, [&] {
    if (std::exchange(held, true))
      return;
    EventQueue::Hold hold;
    // The first data has been taken; the socket's buffer fills up behind it.
    EXPECT_TRUE(WaitUntil([&] { return senderHeldBack(TcpClient::WaitingLimit / 2); }));
  });
  peer->write(page);
  peer->disconnectFromHost();
  ASSERT_TRUE(WaitUntil([&] { return events.ended(); }));
  EXPECT_TRUE(held);
  EXPECT_EQ(events.log.last(), "Close");
  EXPECT_EQ(events.receivedAtClose, page.size());
  EXPECT_TRUE(events.received == page);
}

// While the client holds the server back, nothing arrives by the client's own doing: that is no
// silence of the server's.
TEST_F(TcpClientTest, HoldingTheSenderBackIsNoInactivity) {
  connectClient();
  const QByteArray page = Sequence(16 << 20);
  {
    EventQueue::Hold hold;
    peer->write(page);
    peer->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return senderHeldBack(); }));
    Clock::Advance(2 * TcpClient::InactivityLimitMs);
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(WaitUntil([&] { return events.ended(); }));
  EXPECT_EQ(events.log.last(), "Close");
  EXPECT_EQ(events.received.size(), page.size());
}

// The server closes while what it sent before waits partly in the client's socket: Close comes
// only after all of it.
TEST_F(TcpClientTest, ACloseWaitsForTheDataBeforeIt) {
  connectClient();
  const QByteArray page = Sequence(TcpClient::WaitingLimit * 3 / 4);
  auto *socket = client.findChild<QTcpSocket *>();
  ASSERT_TRUE(socket);
  {
    EventQueue::Hold hold;
    peer->write(page);
    peer->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] {
      return socket->state() == QAbstractSocket::UnconnectedState &&
             client.BytesWaiting() == page.size();
    }));
  }
  ASSERT_TRUE(WaitUntil([&] { return events.ended(); }));
  EXPECT_EQ(events.log.last(), "Close");
  EXPECT_EQ(events.receivedAtClose, page.size());
  EXPECT_TRUE(events.received == page);
}

// A reset while the server is held back still ends with the reset, not with Close.
TEST_F(TcpClientTest, AResetWhileHeldBackEndsWithTheReset) {
  connectClient();
  {
    EventQueue::Hold hold;
    peer->write(Sequence(16 << 20));
    ASSERT_TRUE(WaitUntil([&] { return senderHeldBack(); }));
    resetPeer();
  }
  ASSERT_TRUE(WaitUntil([&] { return events.ended(); }));
  EXPECT_EQ(events.log.last(), "Error 10054 The connection was reset by the remote side");
  EXPECT_FALSE(events.log.contains("Close"));
}
