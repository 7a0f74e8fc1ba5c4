#pragma once
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTimer>
#include <sys/socket.h>

#include "platform/Clock.h"
#include "platform/TcpClient.h"
#include "support/LocalHttpServer.h"
#include "support/MainWindow.h"

// The main window with its fetcher's port 80 sent to a local server. Threads live at
// http://127.0.0.1:<port>/..., so the host text names the server's port.
class Form1Test : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    TcpClient::RedirectForTests(host(), server.port());
  }
  void TearDown() override {
    TcpClient::RedirectForTests(QString(), 0);
    MainWindowTest::TearDown();
  }

  // Runs a real event loop until condition holds or timeoutMs pass; tells which. Handlers that
  // make document calls need it: the browser answers them only from a loop that exec() runs.
  static bool RunUntil(const std::function<bool()> &condition, int timeoutMs = 10000) {
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (condition() || deadline.hasExpired())
        loop.quit();
    });
    poll.start(5);
    if (!condition())
      loop.exec();
    return condition();
  }

  QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server.port()); }
  QString thread(const QString &path) const { return server.url(path).toString(); }

  static QByteArray Response(const QByteArray &body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }

  // A path whose answer the test gives by hand through `peer`.
  void holdRoute(const QString &path) {
    server.rawRoute(path, [this](QTcpSocket *socket, const QByteArray &) { peer = socket; });
  }
  // A path that sends its head and a part of its page, then resets the connection.
  void resetRoute(const QString &path) {
    server.rawRoute(path, [](QTcpSocket *socket, const QByteArray &) {
      socket->write("HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n" + QByteArray(300, 'r'));
      socket->flush();
      const linger hard{1, 0};
      ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      socket->abort();
    });
  }
  static void Reset(QTcpSocket *socket) {
    const linger hard{1, 0};
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    socket->abort();
  }

  // The request targets the server received, in order.
  QStringList requestedPaths() const {
    QStringList paths;
    for (const QByteArray &head : server.requests())
      paths << QString::fromLatin1(head.split(' ').value(1));
    return paths;
  }

  QStringList sizes() { return form().lstSizes->Items(); }
  QString panel(int index) { return form().StatusBar1->PanelText(index); }

  static QString ClientErrorText(short number) {
    return QStringLiteral("Error occurred.\r\nError #: %1\r\n%2")
        .arg(number)
        .arg(TcpClient::Description(number));
  }
  static QString StartErrorText(short number) {
    return QStringLiteral("An error has occurred.\r\nError #: %1\r\nDescription: %2")
        .arg(number)
        .arg(TcpClient::Description(number));
  }

  LocalHttpServer server;
  QPointer<QTcpSocket> peer;
};
