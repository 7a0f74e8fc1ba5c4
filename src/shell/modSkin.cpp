#include "shell/modSkin.h"

#include "platform/Form.h"

// The skin itself comes with the skin file; until then windows keep the desktop's look.
namespace modSkin {
void SkinForm(Form &) {}
void SkinVistaFix() {}
void CompanionTakeSkin() {}
void CompanionStart() {}
void MirrorLabels(Form &) {}
} // namespace modSkin
