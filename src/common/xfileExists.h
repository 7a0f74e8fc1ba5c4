#pragma once
#include <QString>

namespace xfileExists {
// True when a normal file of the path exists, its name compared without regard to case.
bool FileExists(const QString &path);
// The path of the file that FileExists finds, with the file's name as the folder spells it;
// "" when there is none.
QString FoundPath(const QString &path);
// The part of the path after its last backslash.
QString GetFileName(const QString &path);
} // namespace xfileExists
