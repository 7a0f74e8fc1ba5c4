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

enum class KeyFile { Read, Absent, Unusable };

// Only a regular file of exactly one key counts; anything else is left as it is. A key that
// others could read is made the user's own before it is used.
KeyFile readKey(const QByteArray &path, Key *key) {
  const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT ? KeyFile::Absent : KeyFile::Unusable;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != crypto_secretbox_KEYBYTES ||
      ((st.st_mode & (S_IRWXG | S_IRWXO)) && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)) {
    ::close(fd);
    return KeyFile::Unusable;
  }
  QByteArray bytes(crypto_secretbox_KEYBYTES + 1, '\0');
  ssize_t got = 0;
  for (ssize_t n; got < bytes.size(); got += n) {
    n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR)
      n = 0;
    else if (n <= 0)
      break;
  }
  ::close(fd);
  if (got != crypto_secretbox_KEYBYTES)
    return KeyFile::Unusable;
  bytes.truncate(crypto_secretbox_KEYBYTES);
  *key = bytes;
  return KeyFile::Read;
}

bool writeKey(int fd) {
  unsigned char key[crypto_secretbox_KEYBYTES];
  randombytes_buf(key, sizeof key);
  const bool written = ::write(fd, key, sizeof key) == ssize_t(sizeof key) && ::fsync(fd) == 0;
  sodium_memzero(key, sizeof key);
  return written;
}

// The key is written whole to a file without a name and only then linked into place, so no
// reader ever sees a partial key, an interrupted run leaves nothing behind, and a key made at the
// same time by another process is never replaced. Where the file system cannot make a file
// without a name, a private temporary name stands in for it.
bool createKey(const QByteArray &folder, const QByteArray &path) {
  bool linked = false;
  int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd >= 0) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    linked = writeKey(fd) && ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(),
                                      AT_SYMLINK_FOLLOW) == 0;
  } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
    const QByteArray tmp = path + ".tmp" + QByteArray::number(qint64(::getpid()));
    ::unlink(tmp.constData());
    fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
      linked = writeKey(fd) && ::link(tmp.constData(), path.constData()) == 0;
      ::unlink(tmp.constData());
    }
  }
  const bool lostRace = !linked && errno == EEXIST;
  if (fd >= 0)
    ::close(fd);
  if (linked) {
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return linked || lostRace;
}

// Cached per file, since the configuration folder may change while the program runs. A key that
// cannot be had is tried once: every protected field of a long list would otherwise try again.
bool userKey(Key *key) {
  static QByteArray cachedPath;
  static bool cachedFound = false;
  static Key cachedKey;
  if (!sodiumReady())
    return false;
  const QString folder = UserConfig::Folder();
  const QByteArray path = QFile::encodeName(folder + QStringLiteral("/Postwright.key"));
  if (path == cachedPath) {
    *key = cachedKey;
    return cachedFound;
  }
  KeyFile state = readKey(path, key);
  if (state == KeyFile::Absent && QDir().mkpath(folder) &&
      createKey(QFile::encodeName(folder), path))
    state = readKey(path, key);
  cachedPath = path;
  cachedFound = state == KeyFile::Read;
  cachedKey = cachedFound ? *key : Key();
  return cachedFound;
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
  return Mark + QString::fromLatin1(sealed.toBase64());
}

bool Unprotect(const QString &text, QString *plain) {
  const QStringView base64 = text.startsWith(Mark) ? QStringView(text).mid(Mark.size()) : text;
  const auto decoded =
      QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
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
