/*
 * Returns the product name, company, website and version numbers from macros compiled into the
 * build.
 */
#include "platform/VersionInfo.h"

namespace VersionInfo {

QString ProductName() { return QStringLiteral(POSTWRIGHT_PRODUCT); }
QString CompanyName() { return QStringLiteral(POSTWRIGHT_COMPANY); }
QString Comments() { return QStringLiteral(POSTWRIGHT_WEBSITE); }
int Major() { return POSTWRIGHT_VERSION_MAJOR; }
int Minor() { return POSTWRIGHT_VERSION_MINOR; }

} // namespace VersionInfo
