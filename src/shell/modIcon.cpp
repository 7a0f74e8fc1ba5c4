#include "shell/modIcon.h"

// The icon set is not shipped yet; windows keep the desktop's default icon.
namespace modIcon {
void SetWindowIcon(QWidget *, const QString &, bool) {}
} // namespace modIcon
