#pragma once
#include <QString>

// Branding values, the skin switch and the website opener's link mode.
namespace modLivrey {
extern QString strProduct;
extern QString strCompany;
extern QString strWebsite; // without scheme
extern bool blnSkinned;
extern QString strLinkMode;

void InitBranding();
} // namespace modLivrey
