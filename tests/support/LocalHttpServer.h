#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <functional>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port. Registered paths answer with their
// body and close the connection; other paths get 404. A raw handler takes over the socket for its
// path, to answer split, late, short or never.
class LocalHttpServer : public QObject {
  Q_OBJECT
public:
  // Gets the socket and the whole request head (request line and headers, up to the blank line).
  using RawHandler = std::function<void(QTcpSocket *socket, const QByteArray &request)>;

  LocalHttpServer();
  bool isListening() const { return server.isListening(); }
  quint16 port() const { return server.serverPort(); }
  QUrl url(const QString &path) const;

  void route(const QString &path, const QByteArray &body,
             const QByteArray &contentType = "text/html; charset=utf-8");
  void rawRoute(const QString &path, RawHandler handler);

  // Request heads in the order they arrived.
  QList<QByteArray> requests() const { return received; }

private:
  void onConnection();
  void onReadyRead(QTcpSocket *socket);

  QTcpServer server;
  QHash<QString, RawHandler> handlers;
  QList<QByteArray> received;
};

class QWebEnginePage;

// Runs a script as the page itself would, in the page's own world, and waits for its result.
QVariant RunPageScript(QWebEnginePage *page, const QString &script);

// Runs the event loop until condition holds or timeoutMs pass; tells which.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 10000);
