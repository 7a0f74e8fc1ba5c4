/*
 * Serves canned HTTP responses from one loopback listening socket. Each new connection gets a
 * readyRead handler that gathers bytes until the blank line ending the request head, records the
 * head, and dispatches on the request target, first exactly and then without its query string.
 * Connections delete themselves once disconnected. WaitUntil pumps the event loop, which is what
 * lets the server and the browser make progress while a test waits; RunPageScript builds on it.
 */
#include "LocalHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <gtest/gtest.h>

LocalHttpServer::LocalHttpServer() {
  connect(&server, &QTcpServer::newConnection, this, &LocalHttpServer::onConnection);
  // Port 0 lets the system pick a free port; port() reports it once listening.
  server.listen(QHostAddress::LocalHost, 0);
}

QUrl LocalHttpServer::url(const QString &path) const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void LocalHttpServer::route(const QString &path, const QByteArray &body,
                            const QByteArray &contentType) {
  rawRoute(path, [body, contentType](QTcpSocket *socket, const QByteArray &) {
    // Content-Length and Connection: close tell the client where the body ends.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
  });
}

void LocalHttpServer::rawRoute(const QString &path, RawHandler handler) {
  handlers.insert(path, std::move(handler));
}

void LocalHttpServer::onConnection() {
  while (QTcpSocket *socket = server.nextPendingConnection()) {
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
}

void LocalHttpServer::onReadyRead(QTcpSocket *socket) {
  // The head is complete once the blank line is in; bodies of requests are not read.
  if (socket->property("answered").toBool())
    return;
  // The partial head is kept on the socket as a dynamic property, so each connection gathers its
  // own bytes without a separate map.
  QByteArray head = socket->property("head").toByteArray() + socket->readAll();
  const qsizetype end = head.indexOf("\r\n\r\n");
  if (end < 0) {
    socket->setProperty("head", head);
    return;
  }
  // Anything past the blank line, such as a request body, is dropped; "answered" makes later
  // readyRead calls return at once.
  head.truncate(end + 4);
  socket->setProperty("answered", true);
  received.append(head);
  // "GET /a?x=1 HTTP/1.1" splits on spaces into target "/a?x=1"; when no handler has that exact
  // key, "/a" is tried.
  const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
  const QString target = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
  auto handler = handlers.constFind(target);
  if (handler == handlers.constEnd())
    handler = handlers.constFind(target.section(u'?', 0, 0));
  if (handler != handlers.constEnd()) {
    (*handler)(socket, head);
    return;
  }
  // Content-Length 9 is the byte length of "Not Found".
  socket->write("HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n"
                "Connection: close\r\n\r\nNot Found");
  socket->disconnectFromHost();
}

bool WaitUntil(const std::function<bool()> &condition, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  // The condition is checked before the deadline, so one that already holds returns true even with
  // a timeout of 0.
  while (!condition()) {
    if (deadline.hasExpired())
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Objects given up with deleteLater (closed sockets, dropped windows) go here too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The short sleep keeps the loop from spinning while other processes, such as the browser's,
    // do the work.
    QThread::msleep(5);
  }
  return true;
}

QVariant RunPageScript(QWebEnginePage *page, const QString &script) {
  bool done = false;
  QVariant result;
  // The callback runs later from the event loop, which WaitUntil pumps; on a timeout the failure
  // is recorded and result stays an invalid QVariant.
  page->runJavaScript(script, QWebEngineScript::MainWorld, [&](const QVariant &v) {
    result = v;
    done = true;
  });
  EXPECT_TRUE(WaitUntil([&] { return done; }));
  return result;
}
