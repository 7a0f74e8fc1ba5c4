#pragma once
#include <QList>
#include <functional>

class Form;
class Label;
class SkinLabel;

// Skinning of the program's windows and the calls of the skin companion.
namespace modSkin {
void SkinForm(Form &window);
// Main window load: the companion's extra call on systems that need it.
void SkinVistaFix();
// Splash load: the companion is handed the skin, then started.
void CompanionTakeSkin();
void CompanionStart();
// Label mirroring: each plain label of the window gets a new element of a skin-label array that
// covers it; arrayFor chooses the array by the label.
void MirrorLabels(Form &window, const std::function<QList<SkinLabel *> &(const Label &)> &arrayFor);
void MirrorLabels(Form &window, QList<SkinLabel *> &array);
} // namespace modSkin
