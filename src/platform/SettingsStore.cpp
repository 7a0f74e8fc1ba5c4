#include "platform/SettingsStore.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QSettings>

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/Files.h"
#include "platform/UserConfig.h"

namespace {
QString iniPath(const QString &appName) {
  return UserConfig::Folder() + QLatin1Char('/') + appName + QStringLiteral(".ini");
}
constexpr int DefaultLockWait = 5000;
int lockWait = DefaultLockWait;
int lockWaits = 0;

// The program writes the store itself, since QSettings reports a save whose last write failed as
// done. QSettings reads every value back as it was, though not all in the words QSettings itself
// would write: a QRect, for one, comes out as "@Variant(...)" where QSettings writes "@Rect(...)".

// A section or key: "/" as "\\", every character but a letter, a digit, "_", "-" and "." as %XX
// or %UXXXX.
QByteArray escapedKey(const QString &key) {
  QByteArray text;
  for (const QChar c : key) {
    const ushort u = c.unicode();
    if (u == '/')
      text += '\\';
    else if ((u < 0x80 && c.isLetterOrNumber()) || u == '_' || u == '-' || u == '.')
      text += char(u);
    else if (u <= 0xFF)
      text += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
    else
      text += "%U" + QByteArray::number(u, 16).toUpper().rightJustified(4, '0');
  }
  return text;
}

// The letter of a character's C escape, or 0 when it has none.
char escapeLetter(ushort u) {
  switch (u) {
  case 0:
    return '0';
  case '\a':
    return 'a';
  case '\b':
    return 'b';
  case '\f':
    return 'f';
  case '\n':
    return 'n';
  case '\r':
    return 'r';
  case '\t':
    return 't';
  case '\v':
    return 'v';
  case '"':
    return '"';
  case '\\':
    return '\\';
  }
  return 0;
}

// A string in C escapes, in quotes where a comma, a semicolon, an equals sign or a space at
// either end would be misread. Byte arrays and serialised values keep to ASCII.
QByteArray escapedString(const QString &value) {
  const bool ascii = value.startsWith(QLatin1String("@ByteArray(")) ||
                     value.startsWith(QLatin1String("@Variant(")) ||
                     value.startsWith(QLatin1String("@DateTime("));
  QString text;
  bool quoted = false;
  // After "\0" or "\xhh" a hex digit would be read as part of the escape.
  bool escapeDigit = false;
  for (const QChar c : value) {
    const ushort u = c.unicode();
    quoted = quoted || u == ';' || u == ',' || u == '=';
    const bool numeric = (escapeDigit && u < 0x80 && std::isxdigit(u)) ||
                         (u < 0x20 && !escapeLetter(u)) || (u >= 0x7F && ascii);
    escapeDigit = numeric || u == 0;
    if (numeric)
      text += QStringLiteral("\\x") + QString::number(u, 16);
    else if (escapeLetter(u))
      text += QStringLiteral("\\") + QLatin1Char(escapeLetter(u));
    else
      text += c;
  }
  if (quoted || text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' ')))
    text = QLatin1Char('"') + text + QLatin1Char('"');
  return text.toUtf8();
}

// One value as QSettings tells its type: a text as it is, with a leading "@" doubled, anything
// else in its "@" form.
QString variantText(const QVariant &value) {
  switch (value.metaType().id()) {
  case QMetaType::UnknownType:
    return QStringLiteral("@Invalid()");
  case QMetaType::QByteArray:
    return QStringLiteral("@ByteArray(") + QLatin1String(value.toByteArray()) + QLatin1Char(')');
  case QMetaType::QString: {
    const QString text = value.toString();
    if (text.contains(QChar::Null))
      return QStringLiteral("@String(") + text + QLatin1Char(')');
    return text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
  }
  default: {
    const bool dateTime = value.metaType().id() == QMetaType::QDateTime;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
    stream << value;
    return QLatin1String(dateTime ? "@DateTime(" : "@Variant(") + QLatin1String(bytes) +
           QLatin1Char(')');
  }
  }
}

QByteArray valueText(const QVariant &value) {
  const int type = value.metaType().id();
  if (type != QMetaType::QStringList &&
      (type != QMetaType::QVariantList || value.toList().size() == 1))
    return escapedString(variantText(value));
  const QVariantList items = value.toList();
  if (items.isEmpty())
    return "@Invalid()";
  QByteArrayList texts;
  for (const QVariant &item : items)
    texts << escapedString(variantText(item));
  return texts.join(", ");
}

// Keys are paths "section/key"; a key without a section goes to [General].
QByteArray iniText(const QMap<QString, QVariant> &keys) {
  QMap<QString, QByteArray> sections;
  for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
    const int slash = it.key().indexOf(QLatin1Char('/'));
    sections[slash < 0 ? QString() : it.key().left(slash)] +=
        escapedKey(it.key().mid(slash + 1)) + '=' + valueText(it.value()) + '\n';
  }
  QByteArray text;
  for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
    QByteArray name = escapedKey(it.key());
    if (name.isEmpty())
      name = "General";
    else if (name.compare("general", Qt::CaseInsensitive) == 0)
      name = "%General";
    text += (text.isEmpty() ? "[" : "\n[") + name + "]\n" + it.value();
  }
  return text;
}

qint64 modifiedMsecs(const QByteArray &path) {
  struct stat st;
  if (::stat(path.constData(), &st) != 0)
    return -1;
  return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

SettingsStore::Failure failureOf(int error) {
  switch (error) {
  case ENOSPC:
  case EDQUOT:
  case EFBIG:
    return SettingsStore::Failure::NoRoom;
  case EACCES:
  case EPERM:
  case EROFS:
    return SettingsStore::Failure::NotPermitted;
  default:
    return SettingsStore::Failure::Other;
  }
}

SettingsStore::Failure failureOf(const QLockFile &lock) {
  switch (lock.error()) {
  case QLockFile::LockFailedError:
    return SettingsStore::Failure::Locked;
  case QLockFile::PermissionError:
    return SettingsStore::Failure::NotPermitted;
  default:
    return failureOf(errno);
  }
}

bool failed(SettingsStore::Failure *why, SettingsStore::Failure failure) {
  if (why)
    *why = failure;
  return false;
}

// QSettings does not read again a file whose size and modification time, to the millisecond,
// are what it read last. A rewrite moves that time on, so that a read gets what it wrote.
void moveTimeOn(const QByteArray &path, qint64 before) {
  if (before < 0 || modifiedMsecs(path) > before)
    return;
  const qint64 after = before + 1;
  const timespec times[2] = {{0, UTIME_OMIT}, {time_t(after / 1000), long(after % 1000) * 1000000}};
  ::utimensat(AT_FDCWD, path.constData(), times, 0);
}
} // namespace

namespace SettingsStore {

std::optional<QString> StoredSetting(const QString &appName, const QString &section,
                                     const QString &key) {
  if (!Files::IsRegularOrAbsent(iniPath(appName)))
    return std::nullopt;
  QSettings settings(iniPath(appName), QSettings::IniFormat);
  settings.beginGroup(section);
  if (!settings.contains(key))
    return std::nullopt;
  return settings.value(key).toString();
}

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &def) {
  return StoredSetting(appName, section, key).value_or(def);
}

bool SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value, Failure *why) {
  return SaveSettings(appName, section, {{key, value}}, why);
}

bool SaveSettings(const QString &appName, const QString &section, const Values &values,
                  Failure *why) {
  if (why)
    *why = Failure::None;
  const QString path = iniPath(appName);
  if (!QDir().mkpath(UserConfig::Folder()))
    return failed(why, failureOf(errno));
  // The lock QSettings takes to write the same file, so that two copies of the program, or an
  // older one that saves through QSettings, keep each other's keys between the read and the
  // rewrite. Where no lock can be made the store is not written, as QSettings does not write it.
  QLockFile lock(QFileInfo(path).absoluteFilePath() + QStringLiteral(".lock"));
  if (!lock.tryLock(lockWait)) {
    if (lock.error() == QLockFile::LockFailedError)
      ++lockWaits;
    return failed(why, failureOf(lock));
  }
  if (!Files::IsRegularOrAbsent(path))
    return failed(why, Failure::Other);
  QMap<QString, QVariant> keys;
  {
    const QSettings stored(path, QSettings::IniFormat);
    for (const QString &key : stored.allKeys())
      keys.insert(key, stored.value(key));
  }
  for (const auto &[key, value] : values)
    keys.insert(section + QLatin1Char('/') + key, value);
  const QByteArray native = QFile::encodeName(path);
  const qint64 before = modifiedMsecs(native);
  // One rewrite: every value reaches the file or none does.
  if (!Files::ReplaceFile(path, iniText(keys)))
    return failed(why, failureOf(errno));
  moveTimeOn(native, before);
  return true;
}

void SetLockWaitForTesting(int msecs) { lockWait = msecs < 0 ? DefaultLockWait : msecs; }

int LockWaitsForTesting() { return lockWaits; }

} // namespace SettingsStore
