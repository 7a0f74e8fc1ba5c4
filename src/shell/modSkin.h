#pragma once
#include <QColor>
#include <QList>
#include <QPointer>
#include <functional>

class Form;
class Label;
class Skin;
class SkinLabel;

// Skinning of the program's windows and the calls of the skin companion.
namespace modSkin {
// The splash window's skin control, set at splash load; every window is skinned with it.
extern QPointer<Skin> objSkin;

// Colours the window's controls with the skin's colours and gives the window the skin.
void SkinForm(Form &window);
void ColorControls(Form &window, const QColor &backColour, const QColor &foreColour,
                   const QColor &panelColour);
// Clears any region left on the window: the whole window shows, however it is later resized.
void ResetWindowRegion(Form &window);
bool IsVistaOrLater();

// Main window load: the companion's extra call on systems that need it.
void SkinVistaFix();
// Splash load: the companion is handed the skin, then started.
void CompanionTakeSkin(Skin *skin);
void CompanionStart();
// Main window shutdown: the companion's closing call.
void CompanionClose();

// Label mirroring: each plain label of the window gets a new element of a skin-label array that
// covers it; arrayFor chooses the array by the label.
void MirrorLabels(Form &window, const std::function<QList<SkinLabel *> &(const Label &)> &arrayFor);
void MirrorLabels(Form &window, QList<SkinLabel *> &array);
} // namespace modSkin
