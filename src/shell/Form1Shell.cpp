/*
 * Wires the shell's menu items and button to their handlers, which open the help window, the About
 * box and the website window.
 */
#include "main/Form1.h"
#include "shell/Form8.h"
#include "shell/frmAbout.h"
#include "shell/frmWebsite.h"
#include "shell/modLivrey.h"

void Form1::connectShell() {
  connect(aboutMenuItem, &MenuItemArray::Click, this, &Form1::aboutMenuItem_Click);
  connect(mnuAboutItem, &MenuItemArray::Click, this, &Form1::mnuAboutItem_Click);
  connect(Command1, &CommandButton::Click, this, &Form1::Command1_Click);
}

void Form1::ShowHelpWindow() {
  Form8 &help = Forms::Load<Form8>();
  // The help window is shown only if its load found the help document; otherwise it stays loaded
  // but hidden.
  if (help.blnFound)
    help.Show();
}

void Form1::aboutMenuItem_Click(int Index) {
  // Only item 0 of the menu array opens help; other indices do nothing.
  if (Index == 0)
    ShowHelpWindow();
}

void Form1::mnuAboutItem_Click(int Index) {
  Q_UNUSED(Index);
  Forms::Show<frmAbout>();
}

void Form1::Command1_Click() {
  modLivrey::strLinkMode = QStringLiteral("Website");
  Forms::Load<frmWebsite>();
}
