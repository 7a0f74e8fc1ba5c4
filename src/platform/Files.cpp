#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <dirent.h>
#include <sys/stat.h>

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
  QFile file(NativePath(path));
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QString text = QString::fromUtf8(file.readAll());
  if (file.error() != QFileDevice::NoError)
    return false;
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
  // A rename would replace a read-only file, even for root; such a file must keep its content.
  const QFileInfo info(native);
  const auto writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  if (info.exists() && (!info.isWritable() || !(info.permissions() & writeBits)))
    return false;
  QSaveFile file(native);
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
  QFile file(NativePath(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
    return false;
  const QByteArray bytes = text.toUtf8();
  return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace Files
