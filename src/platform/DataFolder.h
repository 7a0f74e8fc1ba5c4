#pragma once
#include <QString>

// The folder that holds the program file, where every data file lives.
namespace DataFolder {
// The folder, without a trailing separator.
QString Path();
// The path of a data file as the program builds it: folder, "\", name.
QString File(const QString &name);
// The one seam for tests: points the data folder elsewhere (empty restores the default).
void SetForTesting(const QString &folder);
} // namespace DataFolder
