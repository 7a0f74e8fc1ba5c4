#pragma once
#include <QString>

// The program's own version information, compiled in.
namespace VersionInfo {
QString ProductName();
QString CompanyName();
QString Comments(); // the website address, without scheme
int Major();
int Minor();
} // namespace VersionInfo
