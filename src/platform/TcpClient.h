#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/Clock.h"

class QTcpSocket;

// A TCP client control. Every event reaches the program through the event queue, on the user
// interface thread. Close drops the connection and raises no event; nothing of the dropped
// connection is delivered afterwards. The events Connect and Close of the control are the signals
// Connected and Closed, as the operations carry those names.
class TcpClient : public QObject {
  Q_OBJECT
public:
  // Error numbers of the control; each has a fixed description (Description).
  enum ErrorNumber : short {
    ErrInvalidAddress = 10049,
    ErrNetworkUnreachable = 10051,
    ErrConnectionAborted = 10053,
    ErrConnectionReset = 10054,
    ErrTimedOut = 10060,
    ErrConnectionRefused = 10061,
    ErrHostNotFound = 11001,
    ErrSocket = 10000,
  };
  static QString Description(short number);

  // A connection that receives nothing for this long ends with ErrTimedOut. Time during which
  // the client itself holds the sender back does not count.
  static constexpr int InactivityLimitMs = 60000;
  // At most this much that has arrived waits in memory to be taken, half in the socket's buffer
  // and half for GetData; the rest waits in the system, where TCP holds the sender back.
  static constexpr qint64 WaitingLimit = 512 * 1024;

  explicit TcpClient(QObject *parent = nullptr);
  ~TcpClient() override;

  // Drops any connection; raises no event.
  void Close();
  int LocalPort() const { return localPort_; }
  // 0 lets the system choose.
  void SetLocalPort(int port) { localPort_ = port; }
  // Starts connecting; the outcome comes as Connected or Error. A host that is no host name or
  // address at all fails here: false, with *number set.
  bool Connect(const QString &host, int port, short *number);
  void SendData(const QByteArray &data);
  // All data that has arrived and was not yet taken; taking it lets more arrive.
  QByteArray GetData();
  // What has arrived and not yet been taken, up to WaitingLimit.
  qint64 BytesWaiting() const;

  // Tests only: a connection to host text `host` on port 80 goes to port `port` of this machine
  // instead (port 0 ends it). Test servers listen on 127.0.0.1 and a port of their own, so a
  // thread's address there names that port in its host text.
  static void RedirectForTests(const QString &host, int port);

signals:
  void Connected();
  void SendProgress(qint64 bytesSent, qint64 bytesRemaining);
  void SendComplete();
  void DataArrival(qint64 bytesTotal);
  void Closed();
  void Error(short number, const QString &description);

private:
  void onReadyRead();
  void takeIn();
  void onBytesWritten(qint64 n);
  void onDisconnected();
  void onSocketError(int socketError);
  void onTimeout();
  void fail(short number);
  void drop();
  bool wasReset() const;
  void deliver(std::function<void()> event);

  QTcpSocket *socket_ = nullptr;
  int localPort_ = 0;
  // A copy of the connection's descriptor, so its TCP state can still be read once the socket
  // has let go of it: an orderly close leaves it in CLOSE-WAIT, a reset in CLOSED.
  int watchFd_ = -1;
  QByteArray pending_;
  bool arrivalQueued_ = false;
  bool ended_ = false;
  // The server closed the connection; Close is raised once all it sent has been read.
  bool closing_ = false;
  quint64 generation_ = 0;
  ClockTimer idle_;
};
