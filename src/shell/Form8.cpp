#include "shell/Form8.h"

#include <QRegularExpression>

#include "common/Settings.h"
#include "common/xfileExists.h"
#include "platform/DataFolder.h"
#include "shell/modLivrey.h"
#include "shell/modOnTop.h"
#include "shell/modSkin.h"

namespace {
// The stored setting as the check box's value: a whole number from 0 to 2, blanks around it
// allowed; anything else is no value.
bool CheckValue(const QString &text, int *value) {
  static const QRegularExpression wholeNumber(QStringLiteral("^\\s*[0-9]+\\s*$"));
  if (!wholeNumber.match(text).hasMatch())
    return false;
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok || v < 0 || v > 2)
    return false;
  *value = v;
  return true;
}
} // namespace

Form8::Form8()
    : Form(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint) {
  SetCaption(QStringLiteral("Readme/Help"));
  SetClientSize(10290, 7920);
  setFixedSize(size());
  rtf1 = Add<RichTextBox>(Client(), 0, 0, 10275, 7515);
  Check1 = Add<CheckBox>(Client(), 60, 7620, 1995, 255);
  Check1->SetCaption(QStringLiteral("Show at Startup"));
  Check1->SetValue(1);
  connect(Check1, &CheckBox::Click, this, &Form8::Check1_Click);
  CenterOnScreen();
}

void Form8::Form_Load() {
  if (modLivrey::blnSkinned)
    modSkin::SkinForm(*this);
  // The search ignores letter case, so the file is opened under the name it found.
  const QString path = xfileExists::FoundPath(DataFolder::File(QStringLiteral("Help.rtf")));
  if (path.isEmpty())
    return;
  blnFound = true;
  rtf1->LoadFile(path);
  modOnTop::MakeTopmost(*this, true);
  int value = 1;
  if (CheckValue(Settings::Get("Settings", "showHelp", "1"), &value))
    Check1->SetValue(value);
}

void Form8::Check1_Click() {
  Settings::Save("Settings", "showHelp", QString::number(Check1->Value()));
}
