/*
 * FileExists rests on FoundPath, which takes the name Files::Dir reports and accepts it only when
 * it equals the path's last backslash-separated part, case aside.
 */
#include "common/xfileExists.h"

#include "platform/Files.h"

namespace xfileExists {

bool FileExists(const QString &path) { return !FoundPath(path).isEmpty(); }

QString FoundPath(const QString &path) {
  bool ok = false;
  const QString found = Files::Dir(path, &ok);
  const QString name = GetFileName(path);
  if (!ok || found.isEmpty() || found.toUpper() != name.toUpper())
    return QString();
  return path.left(path.size() - name.size()) + found;
}

QString GetFileName(const QString &path) {
  return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

} // namespace xfileExists
