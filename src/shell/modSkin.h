#pragma once

class Form;

// Skinning of the program's windows and the calls of the skin companion.
namespace modSkin {
void SkinForm(Form &window);
// Main window load: the companion's extra call on systems that need it.
void SkinVistaFix();
// Splash load: the companion is handed the skin, then started.
void CompanionTakeSkin();
void CompanionStart();
// Copies a window's plain labels into skin labels.
void MirrorLabels(Form &window);
} // namespace modSkin
