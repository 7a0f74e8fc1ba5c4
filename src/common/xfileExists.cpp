#include "common/xfileExists.h"

#include "platform/Files.h"

namespace xfileExists {

bool FileExists(const QString &path) {
  bool ok = false;
  const QString found = Files::Dir(path, &ok);
  if (!ok)
    return false;
  return found.toUpper() == GetFileName(path).toUpper();
}

QString GetFileName(const QString &path) {
  return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

} // namespace xfileExists
