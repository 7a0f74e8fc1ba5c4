/*
 * Holds the branding globals; InitBranding fills them from the program's version information and
 * always switches skinning on.
 */
#include "shell/modLivrey.h"

#include "platform/VersionInfo.h"

namespace modLivrey {
QString strProduct;
QString strCompany;
QString strWebsite;
bool blnSkinned = false;
QString strLinkMode;

void InitBranding() {
  strProduct = VersionInfo::ProductName();
  strCompany = VersionInfo::CompanyName();
  strWebsite = VersionInfo::Comments();
  blnSkinned = true;
}
} // namespace modLivrey
