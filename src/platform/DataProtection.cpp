#include "platform/DataProtection.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/UserConfig.h"

namespace {

using Key = QByteArray;

bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

bool readKey(const QByteArray &path, Key *key) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  QByteArray bytes(crypto_secretbox_KEYBYTES + 1, '\0');
  ssize_t got = 0;
  for (ssize_t n; got < bytes.size(); got += n) {
    n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n <= 0)
      break;
  }
  ::close(fd);
  if (got != crypto_secretbox_KEYBYTES)
    return false;
  bytes.truncate(crypto_secretbox_KEYBYTES);
  *key = bytes;
  return true;
}

// The key is written whole to a private temporary file and then linked into place, so no reader
// ever sees a partial key and a key made at the same time by another process is never replaced.
bool createKey(const QByteArray &path) {
  const QByteArray tmp = path + ".tmp" + QByteArray::number(qint64(::getpid()));
  ::unlink(tmp.constData());
  const int fd =
      ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0)
    return false;
  unsigned char key[crypto_secretbox_KEYBYTES];
  randombytes_buf(key, sizeof key);
  const bool written = ::write(fd, key, sizeof key) == ssize_t(sizeof key) && ::fsync(fd) == 0;
  sodium_memzero(key, sizeof key);
  ::close(fd);
  const bool linked = written && ::link(tmp.constData(), path.constData()) == 0;
  const bool lostRace = written && !linked && errno == EEXIST;
  ::unlink(tmp.constData());
  return linked || lostRace;
}

// Cached per file, since the configuration folder may change while the program runs.
bool userKey(Key *key) {
  static QByteArray cachedPath;
  static Key cachedKey;
  if (!sodiumReady())
    return false;
  const QString folder = UserConfig::Folder();
  const QByteArray path = QFile::encodeName(folder + QStringLiteral("/Postwright.key"));
  if (path == cachedPath) {
    *key = cachedKey;
    return true;
  }
  if (!readKey(path, key)) {
    if (!QDir().mkpath(folder) || !createKey(path) || !readKey(path, key))
      return false;
  }
  cachedPath = path;
  cachedKey = *key;
  return true;
}

const unsigned char *bytes(const QByteArray &a) {
  return reinterpret_cast<const unsigned char *>(a.constData());
}

} // namespace

namespace DataProtection {

QString Protect(const QString &plain) {
  Key key;
  if (!userKey(&key))
    return QString();
  const QByteArray message = plain.toUtf8();
  QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
  auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, bytes(message), message.size(), nonce,
                        bytes(key));
  return QString::fromLatin1(sealed.toBase64());
}

bool Unprotect(const QString &text, QString *plain) {
  const auto decoded =
      QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded)
    return false;
  const QByteArray &sealed = decoded.decoded;
  const int headerSize = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  if (sealed.size() < headerSize)
    return false;
  Key key;
  if (!userKey(&key))
    return false;
  QByteArray message(sealed.size() - headerSize, '\0');
  const unsigned char *nonce = bytes(sealed);
  if (crypto_secretbox_open_easy(
          reinterpret_cast<unsigned char *>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
          sealed.size() - crypto_secretbox_NONCEBYTES, nonce, bytes(key)) != 0)
    return false;
  *plain = QString::fromUtf8(message);
  return true;
}

} // namespace DataProtection
