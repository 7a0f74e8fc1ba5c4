#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only "*" and "?" are wildcards; brackets and the rest match themselves.
QRegularExpression wildcard(const QString &pattern) {
  QString re;
  for (const QChar c : pattern) {
    if (c == QLatin1Char('*'))
      re += QStringLiteral(".*");
    else if (c == QLatin1Char('?'))
      re += QLatin1Char('.');
    else
      re += QRegularExpression::escape(QString(c));
  }
  return QRegularExpression(QRegularExpression::anchoredPattern(re),
                            QRegularExpression::CaseInsensitiveOption);
}

bool isRegularFile(const QString &path) {
  struct stat st;
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// What stands at path, links followed: absent, a regular file, or something else (a folder, a
// pipe, a device), which the program treats as a system file it neither reads nor writes.
enum class Kind { Absent, Regular, Other };

Kind kindOf(const QByteArray &path) {
  struct stat st;
  if (::stat(path.constData(), &st) != 0)
    return errno == ENOENT ? Kind::Absent : Kind::Other;
  return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

// Opens a regular file only: never waits on a pipe, never takes a terminal, and closes whatever
// else stood there by the time it opened.
int openRegular(const QByteArray &path, int flags, struct stat *st) {
  const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0)
    return -1;
  if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool listFolder(const QString &folder, QStringList *names) {
  DIR *dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir)
    return false;
  while (const dirent *entry = ::readdir(dir))
    names->append(QFile::decodeName(entry->d_name));
  ::closedir(dir);
  names->sort();
  return true;
}

} // namespace

namespace Files {

QString NativePath(const QString &path) {
  QString native = path;
  native.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return native;
}

QString Dir(const QString &pathPattern, bool *ok) {
  if (ok)
    *ok = false;
  const QString native = NativePath(pathPattern);
  const int slash = native.lastIndexOf(QLatin1Char('/'));
  const QString folder = slash < 0    ? QStringLiteral(".")
                         : slash == 0 ? QStringLiteral("/")
                                      : native.left(slash);
  const QString pattern = native.mid(slash + 1);
  if (pattern.isEmpty())
    return QString();
  const QRegularExpression re = wildcard(pattern);
  QStringList names;
  if (!re.isValid() || !listFolder(folder, &names))
    return QString();
  if (ok)
    *ok = true;
  for (const QString &name : std::as_const(names)) {
    if (!name.startsWith(QLatin1Char('.')) && re.match(name).hasMatch() &&
        isRegularFile(folder + QLatin1Char('/') + name))
      return name;
  }
  return QString();
}

bool ReadLines(const QString &path, QStringList *lines) {
  lines->clear();
  struct stat st;
  const int fd = openRegular(QFile::encodeName(NativePath(path)), O_RDONLY, &st);
  if (fd < 0)
    return false;
  // Never more than the file held when it was opened, however it grows meanwhile.
  QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
  qsizetype got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0)
      break;
    got += n;
  }
  ::close(fd);
  bytes.truncate(got);
  const QString text = QString::fromUtf8(bytes);
  int start = 0;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('\r'))
      continue;
    lines->append(text.mid(start, i - start));
    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
      ++i;
    start = i + 1;
  }
  if (start < text.size())
    lines->append(text.mid(start));
  return true;
}

bool WriteAll(const QString &path, const QString &text) {
  const QString native = NativePath(path);
  // Only a regular file is ever replaced: a rename over a link's target would put a file where a
  // device or a pipe stood.
  if (kindOf(QFile::encodeName(native)) == Kind::Other)
    return false;
  // A rename would replace a read-only file, even for root; such a file must keep its content.
  const QFileInfo info(native);
  const auto writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  if (info.exists() && (!info.isWritable() || !(info.permissions() & writeBits)))
    return false;
  QSaveFile file(native);
  // A folder that takes no new file leaves no room for the temporary one: the file is then
  // rewritten in place rather than not at all.
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  const QByteArray bytes = text.toUtf8();
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool Append(const QString &path, const QString &text) {
  const QByteArray native = QFile::encodeName(NativePath(path));
  if (kindOf(native) == Kind::Other)
    return false;
  struct stat st;
  const int fd = openRegular(native, O_WRONLY | O_APPEND | O_CREAT, &st);
  if (fd < 0)
    return false;
  const QByteArray bytes = text.toUtf8();
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += n;
  }
  return ::close(fd) == 0 && done == bytes.size();
}

} // namespace Files
