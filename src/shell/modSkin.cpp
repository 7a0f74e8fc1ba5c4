/*
 * Skins windows with the shared skin control that the splash window sets. SkinForm colours
 * buttons, input controls and picture boxes, resets the window mask on newer systems when skinning
 * is on, and then lets the skin apply itself. The companion object is created on first use; the
 * splash hands it the skin and starts it, and later calls close it. MirrorLabels covers plain
 * labels with copies from skin-label arrays.
 */
#include "shell/modSkin.h"

#include <QRegion>
#include <cmath>
#include <memory>

#include "platform/Form.h"
#include "platform/Skin.h"
#include "platform/SkinCompanion.h"
#include "platform/VersionQuery.h"
#include "shell/modLivrey.h"

namespace modSkin {
// Becomes null when the skin object is destroyed; Colours and SkinForm test it before use.
QPointer<Skin> objSkin;

namespace {
std::unique_ptr<SkinCompanion> objSkinCompanion;

// The companion is created on the first call of any companion function, so no call has to come
// first.
SkinCompanion &Companion() {
  if (!objSkinCompanion)
    objSkinCompanion = std::make_unique<SkinCompanion>();
  return *objSkinCompanion;
}

// Fills the three colours only when a skin is set; on false the outputs keep their old values.
bool Colours(QColor *back, QColor *fore, QColor *panel) {
  if (!objSkin)
    return false;
  *back = objSkin->BackColor();
  *fore = objSkin->ForeColor();
  *panel = objSkin->PanelColor();
  return true;
}
} // namespace

void SkinForm(Form &window) {
  QColor back, fore, panel;
  if (Colours(&back, &fore, &panel))
    ColorControls(window, back, fore, panel);
  if (IsVistaOrLater() && modLivrey::blnSkinned)
    ResetWindowRegion(window);
  if (objSkin)
    objSkin->ApplySkin(&window);
}

void ColorControls(Form &window, const QColor &backColour, const QColor &foreColour,
                   const QColor &panelColour) {
  // Type names are matched exactly: buttons get the back colour, inputs get both colours, picture
  // boxes get the panel colour, and all other types are left alone.
  static const QStringList inputs = {"TextBox",      "ComboBox", "FileListBox", "DirListBox",
                                     "DriveListBox", "ListBox",  "ListView"};
  for (Control *control : window.Controls()) {
    const QString type = control->TypeName();
    if (type == QLatin1String("CommandButton")) {
      control->SetBackColor(backColour);
    } else if (inputs.contains(type)) {
      control->SetBackColor(backColour);
      control->SetForeColor(foreColour);
    } else if (type == QLatin1String("PictureBox")) {
      control->SetBackColor(panelColour);
    }
  }
}

void ResetWindowRegion(Form &window) {
  // Twips taken as pixels: far larger than the window, so no later growth is ever clipped.
  const int width = int(std::lround(window.Width()));
  const int height = int(std::lround(window.Height()));
  window.setMask(QRegion(0, 0, width, height));
}

bool IsVistaOrLater() {
  VersionQuery::OsVersionInfoEx info;
  info.dwOSVersionInfoSize = VersionQuery::ExtendedRecordSize;
  if (VersionQuery::GetVersionExA(info) != 1)
    return false;
  // For example, the NT platform with major version 6 or 10 passes, while major version 5 fails.
  return info.dwPlatformId == VersionQuery::PlatformNT && info.dwMajorVersion >= 6;
}

void SkinVistaFix() {
  if (IsVistaOrLater())
    Companion().Operation6();
}

void CompanionTakeSkin(Skin *skin) { Companion().Operation2(skin); }
void CompanionStart() { Companion().Operation5(); }
void CompanionClose() { Companion().Operation6(); }

void MirrorLabels(Form &window,
                  const std::function<QList<SkinLabel *> &(const Label &)> &arrayFor) {
  // Elements made here join the window's controls; being skin labels, they are not mirrored.
  for (int i = 0; i < window.Controls().size(); ++i) {
    auto *label = dynamic_cast<Label *>(window.Controls()[i]);
    // dynamic_cast also accepts derived types, so the exact type name is checked as well.
    if (!label || label->TypeName() != QLatin1String("Label"))
      continue;
    QList<SkinLabel *> &array = arrayFor(*label);
    // An empty array has no design-time element to copy, so labels mapped to it stay unmirrored.
    if (array.isEmpty())
      continue;
    // A new element starts as a copy of the element placed at design time.
    const SkinLabel *first = array.first();
    auto *element = window.Add<SkinLabel>(first->Container(), first->Left(), first->Top(),
                                          first->Width(), first->Height());
    element->setPalette(first->palette());
    element->setAutoFillBackground(first->autoFillBackground());
    element->setAlignment(first->alignment());
    element->setWordWrap(first->wordWrap());
    element->SetFont(first->Font());
    element->SetCaption(first->Caption());
    element->SetVisible(first->Visible());
    array.append(element);

    // The label's geometry, font, caption and visibility then replace the copied ones, while
    // palette, fill, alignment and wrapping stay from the design-time element.
    element->SetTop(label->Top());
    element->SetLeft(label->Left());
    element->SetHeight(label->Height());
    element->SetWidth(label->Width());
    element->SetFont(label->Font());
    element->SetCaption(label->Caption());
    element->SetVisible(label->Visible());
    element->raise();
  }
}

void MirrorLabels(Form &window, QList<SkinLabel *> &array) {
  // Every label of the window goes into this one array.
  MirrorLabels(window, [&array](const Label &) -> QList<SkinLabel *> & { return array; });
}
} // namespace modSkin
