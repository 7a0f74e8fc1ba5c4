#include "platform/TcpClient.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/EventQueue.h"

namespace {
QString redirectHost;
int redirectPort = 0;
constexpr qint64 ReadAhead = TcpClient::WaitingLimit / 2;

// A name the resolver could look up, or an address literal. Anything else (a blank, a control
// character, a colon with a port, a scheme) is refused before any lookup is made.
bool IsHostText(const QString &host) {
  if (host.isEmpty())
    return false;
  if (!QHostAddress(host).isNull())
    return true;
  for (const QChar c : host)
    if (!c.isLetterOrNumber() && c != u'-' && c != u'.' && c != u'_')
      return false;
  return true;
}
} // namespace

QString TcpClient::Description(short number) {
  switch (number) {
  case ErrInvalidAddress:
    return QStringLiteral("The address is not valid");
  case ErrNetworkUnreachable:
    return QStringLiteral("The network cannot be reached");
  case ErrConnectionAborted:
    return QStringLiteral("The connection was aborted");
  case ErrConnectionReset:
    return QStringLiteral("The connection was reset by the remote side");
  case ErrTimedOut:
    return QStringLiteral("The connection timed out");
  case ErrConnectionRefused:
    return QStringLiteral("The connection was refused");
  case ErrHostNotFound:
    return QStringLiteral("The host was not found");
  default:
    return QStringLiteral("The connection failed");
  }
}

TcpClient::TcpClient(QObject *parent) : QObject(parent) {
  connect(&idle_, &ClockTimer::Tick, this, &TcpClient::onTimeout);
}

TcpClient::~TcpClient() { drop(); }

void TcpClient::RedirectForTests(const QString &host, int port) {
  redirectHost = host;
  redirectPort = port;
}

void TcpClient::Close() { drop(); }

void TcpClient::drop() {
  ++generation_;
  ended_ = true;
  arrivalQueued_ = false;
  closing_ = false;
  pending_.clear();
  idle_.Stop();
  if (socket_) {
    // abort() signals a disconnect at once; this client is no longer listening.
    QObject::disconnect(socket_, nullptr, this, nullptr);
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
  }
  if (watchFd_ >= 0) {
    ::close(watchFd_);
    watchFd_ = -1;
  }
}

bool TcpClient::Connect(const QString &host, int port, short *number) {
  drop();
  QString target = host;
  if (redirectPort != 0 && port == 80 && host == redirectHost) {
    target = QStringLiteral("127.0.0.1");
    port = redirectPort;
  }
  if (!IsHostText(target) || port < 1 || port > 65535) {
    *number = ErrInvalidAddress;
    return false;
  }
  ended_ = false;
  socket_ = new QTcpSocket(this);
  socket_->setReadBufferSize(ReadAhead);
  connect(socket_, &QTcpSocket::connected, this, [this] {
    watchFd_ = ::dup(int(socket_->socketDescriptor()));
    idle_.Start(InactivityLimitMs, true);
    deliver([this] { emit Connected(); });
  });
  connect(socket_, &QTcpSocket::readyRead, this, &TcpClient::onReadyRead);
  connect(socket_, &QTcpSocket::bytesWritten, this, &TcpClient::onBytesWritten);
  connect(socket_, &QTcpSocket::disconnected, this, &TcpClient::onDisconnected);
  connect(socket_, &QTcpSocket::errorOccurred, this,
          [this](QAbstractSocket::SocketError e) { onSocketError(int(e)); });
  if (localPort_ != 0)
    socket_->bind(QHostAddress::Any, quint16(localPort_));
  idle_.Start(InactivityLimitMs, true);
  socket_->connectToHost(target, quint16(port));
  return true;
}

void TcpClient::SendData(const QByteArray &data) {
  if (socket_ && !ended_)
    socket_->write(data);
}

QByteArray TcpClient::GetData() {
  QByteArray data;
  data.swap(pending_);
  // The socket raises no readyRead again for what its buffer already holds.
  if (socket_)
    takeIn();
  return data;
}

qint64 TcpClient::BytesWaiting() const {
  return pending_.size() + (socket_ ? socket_->bytesAvailable() : 0);
}

void TcpClient::deliver(std::function<void()> event) {
  const quint64 generation = generation_;
  EventQueue::Deliver(this, [this, generation, event = std::move(event)] {
    if (generation == generation_)
      event();
  });
}

void TcpClient::onReadyRead() {
  if (ended_)
    return;
  idle_.Start(InactivityLimitMs, true);
  takeIn();
}

// Reads only up to the limit: with the socket's buffer full too, Qt stops reading until some is
// taken, so a program that holds its events for long keeps its memory flat.
void TcpClient::takeIn() {
  const quint64 generation = generation_;
  for (;;) {
    if (pending_.size() < ReadAhead)
      pending_ += socket_->read(ReadAhead - pending_.size());
    if (pending_.isEmpty() || arrivalQueued_)
      break;
    arrivalQueued_ = true;
    // One arrival waits at a time; it reports everything that came until it is delivered.
    deliver([this] {
      arrivalQueued_ = false;
      if (!pending_.isEmpty())
        emit DataArrival(pending_.size());
    });
    if (generation != generation_ || !socket_)
      return;
    // A handler that ran at once may have waited in an event loop of its own (a modal box), where
    // the socket raised no readyRead for what came meanwhile: that is read now.
    if (arrivalQueued_ || pending_.size() >= ReadAhead || socket_->bytesAvailable() == 0)
      break;
  }
  if (!ended_) {
    // While the client holds the sender back, the silence is its own.
    if (pending_.size() >= ReadAhead)
      idle_.Stop();
    else if (!idle_.Active())
      idle_.Start(InactivityLimitMs, true);
  }
  if (closing_ && socket_->bytesAvailable() == 0) {
    closing_ = false;
    deliver([this] { emit Closed(); });
  }
}

void TcpClient::onBytesWritten(qint64 n) {
  if (ended_)
    return;
  const qint64 remaining = socket_->bytesToWrite();
  deliver([this, n, remaining] { emit SendProgress(n, remaining); });
  if (remaining == 0)
    deliver([this] { emit SendComplete(); });
}

// Qt reports a reset by the peer as it reports an orderly close; the TCP state tells them apart.
bool TcpClient::wasReset() const {
  if (watchFd_ < 0)
    return false;
  int soError = 0;
  socklen_t len = sizeof soError;
  if (::getsockopt(watchFd_, SOL_SOCKET, SO_ERROR, &soError, &len) == 0 && soError == ECONNRESET)
    return true;
  tcp_info info{};
  len = sizeof info;
  if (::getsockopt(watchFd_, IPPROTO_TCP, TCP_INFO, &info, &len) != 0)
    return false;
  return info.tcpi_state == TCP_CLOSE;
}

void TcpClient::onDisconnected() {
  if (ended_)
    return;
  if (wasReset()) {
    fail(ErrConnectionReset);
    return;
  }
  ended_ = true;
  idle_.Stop();
  ::close(watchFd_);
  watchFd_ = -1;
  // Close follows everything that came before it.
  closing_ = true;
  takeIn();
}

void TcpClient::onSocketError(int socketError) {
  if (ended_)
    return;
  switch (QAbstractSocket::SocketError(socketError)) {
  case QAbstractSocket::RemoteHostClosedError:
    return; // the disconnect that follows decides between close and reset
  case QAbstractSocket::HostNotFoundError:
    fail(ErrHostNotFound);
    return;
  case QAbstractSocket::ConnectionRefusedError:
    fail(ErrConnectionRefused);
    return;
  case QAbstractSocket::SocketTimeoutError:
    fail(ErrTimedOut);
    return;
  case QAbstractSocket::NetworkError:
    fail(wasReset() ? ErrConnectionReset : ErrNetworkUnreachable);
    return;
  default:
    fail(ErrSocket);
    return;
  }
}

void TcpClient::onTimeout() {
  if (!ended_)
    fail(ErrTimedOut);
}

void TcpClient::fail(short number) {
  const quint64 generation = generation_;
  drop();
  // The error belongs to the connection just dropped.
  generation_ = generation;
  deliver([this, number] { emit Error(number, Description(number)); });
}
