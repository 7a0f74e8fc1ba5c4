#pragma once
#include <QString>

class QWidget;

namespace modIcon {
// Gives the window the big and small icon of the named icon set, and its top owner too when
// setAsAppIcon is on. An icon set the program does not have leaves the window without an icon.
void SetWindowIcon(QWidget *window, const QString &iconName, bool setAsAppIcon);
} // namespace modIcon
