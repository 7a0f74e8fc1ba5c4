#include "platform/Files.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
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

Kind kindOf(const QByteArray &path, struct stat *st) {
  if (::stat(path.constData(), st) != 0)
    return errno == ENOENT ? Kind::Absent : Kind::Other;
  return S_ISREG(st->st_mode) ? Kind::Regular : Kind::Other;
}

Kind kindOf(const QByteArray &path) {
  struct stat st;
  return kindOf(path, &st);
}

// The file a link leads to, through every link of a chain; the path itself when it is no link or
// a dangling one.
QByteArray linkTarget(const QByteArray &path) {
  struct stat st;
  if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
    return path;
  char *resolved = ::realpath(path.constData(), nullptr);
  if (!resolved)
    return path;
  const QByteArray target(resolved);
  ::free(resolved);
  return target;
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

// Reads size bytes from the file's offset, fewer only when the file ends first.
bool readUpTo(int fd, qsizetype size, QByteArray *bytes) {
  bytes->resize(size);
  qsizetype got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, bytes->data() + got, size_t(size - got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return false;
    if (n == 0)
      break;
    got += n;
  }
  bytes->truncate(got);
  return true;
}

// Writes bytes at the file's offset and tells how many reached the file: all of them unless the
// write failed.
qsizetype writeFully(int fd, const QByteArray &bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += n;
  }
  return done;
}

bool writeAll(int fd, const QByteArray &bytes) { return writeFully(fd, bytes) == bytes.size(); }

// A new file of our own beside path, named after it but hidden, with the mode a new file gets.
int createBeside(const QByteArray &path, QByteArray *name) {
  const int slash = path.lastIndexOf('/');
  for (int attempt = 0; attempt < 16; ++attempt) {
    *name = path.left(slash + 1) + '.' + path.mid(slash + 1) + '.' +
            QByteArray::number(QRandomGenerator::system()->generate(), 36);
    const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  return -1;
}

// The temporary file takes the old file's mode, is written and flushed to the disk in full and
// only then renamed over path: any failure leaves the old file as it was and no temporary file.
bool replaceThroughTemporary(int fd, const QByteArray &temporary, const QByteArray &path,
                             const QByteArray &bytes, const struct stat *old) {
  bool ok =
      (!old || ::fchmod(fd, old->st_mode & 07777) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.constData(), path.constData()) == 0;
  if (!ok)
    ::unlink(temporary.constData());
  return ok;
}

// For a folder that takes no temporary file. The old bytes are kept and, should the write fail,
// put back over what it changed: they fit in the space they held.
bool rewriteInPlace(const QByteArray &path, const QByteArray &bytes) {
  struct stat st;
  const int fd = openRegular(path, O_RDWR, &st);
  if (fd < 0)
    return false;
  QByteArray old;
  const bool read = readUpTo(fd, qsizetype(st.st_size), &old) && old.size() == st.st_size &&
                    ::lseek(fd, 0, SEEK_SET) == 0;
  const qsizetype done = read ? writeFully(fd, bytes) : 0;
  const bool written = read && done == bytes.size();
  bool ok = written && ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0;
  if (read && !ok) {
    // Once the whole new content is in, the length may have changed as well.
    const QByteArray back = written ? old : old.left(done);
    if (::lseek(fd, 0, SEEK_SET) == 0)
      writeFully(fd, back);
    ::ftruncate(fd, st.st_size);
    ::fsync(fd);
  }
  ok = ::close(fd) == 0 && ok;
  return ok;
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
  QByteArray bytes;
  const bool read = readUpTo(fd, qsizetype(st.st_size), &bytes);
  ::close(fd);
  if (!read)
    return false;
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
  return ReplaceFile(NativePath(path), text.toUtf8());
}

bool IsRegularOrAbsent(const QString &nativePath) {
  return kindOf(QFile::encodeName(nativePath)) != Kind::Other;
}

bool ReplaceFile(const QString &nativePath, const QByteArray &bytes) {
  // A link stays a link: the file it leads to is replaced, by a temporary file beside that file, so
  // that the rename stays on that file's file system.
  const QByteArray native = linkTarget(QFile::encodeName(nativePath));
  // Only a regular file is ever replaced: a rename would put a file where a device or a pipe stood.
  struct stat old;
  const Kind kind = kindOf(native, &old);
  if (kind == Kind::Other)
    return false;
  const bool exists = kind == Kind::Regular;
  // A rename would replace a read-only file, even for root; such a file must keep its content.
  if (exists &&
      (!(old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) || ::access(native.constData(), W_OK) != 0)) {
    errno = EACCES;
    return false;
  }
  QByteArray temporary;
  const int fd = createBeside(native, &temporary);
  if (fd >= 0)
    return replaceThroughTemporary(fd, temporary, native, bytes, exists ? &old : nullptr);
  // A folder that takes no new file leaves no room for the temporary one: a file that is there
  // is then rewritten in place rather than not at all.
  return errno == EACCES && exists && rewriteInPlace(native, bytes);
}

bool Append(const QString &path, const QString &text) {
  const QByteArray native = QFile::encodeName(NativePath(path));
  if (kindOf(native) == Kind::Other)
    return false;
  struct stat st;
  const int fd = openRegular(native, O_WRONLY | O_APPEND | O_CREAT, &st);
  if (fd < 0)
    return false;
  bool ok = writeAll(fd, text.toUtf8()) && ::fsync(fd) == 0;
  // What a failed append wrote is cut off again: the file keeps its old length.
  if (!ok)
    ::ftruncate(fd, st.st_size);
  ok = ::close(fd) == 0 && ok;
  return ok;
}

} // namespace Files
