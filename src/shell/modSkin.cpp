#include "shell/modSkin.h"

#include "platform/Form.h"

// The skin itself comes with the skin file; until then windows keep the desktop's look.
namespace modSkin {
void SkinForm(Form &) {}
void SkinVistaFix() {}
void CompanionTakeSkin() {}
void CompanionStart() {}
void MirrorLabels(Form &, const std::function<QList<SkinLabel *> &(const Label &)> &) {}
void MirrorLabels(Form &window, QList<SkinLabel *> &array) {
  MirrorLabels(window, [&array](const Label &) -> QList<SkinLabel *> & { return array; });
}
} // namespace modSkin
