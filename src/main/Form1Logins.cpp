#include "common/DataFiles.h"
#include "main/Form1.h"
#include "platform/DataFolder.h"
#include "platform/MsgBox.h"
#include "platform/WebBrowser.h"

namespace {
// Error numbers and descriptions of a failed save, as the error box shows them.
constexpr int ErrPathFileAccess = 75;
constexpr int ErrPermissionDenied = 70;
} // namespace

void Form1::connectLogins() {
  connect(cmdAdd2, &CommandButton::Click, this, &Form1::cmdAdd2_Click);
  connect(cmdDel2, &CommandButton::Click, this, &Form1::cmdDel2_Click);
  connect(lstPosts2, &ListBox::Click, this, &Form1::lstPosts2_Click);
  connect(lstPosts2, &ListBox::DblClick, this, &Form1::lstPosts2_DblClick);
  connect(txtUsername, &TextBox::Change, this, &Form1::txtUsername_Change);
  connect(txtPassword, &TextBox::Change, this, &Form1::txtPassword_Change);
}

void Form1::cmdAdd2_Click() {
  const QString address = WebBrowser1->LocationURL();
  for (int i = 0; i < lstPosts2->ListCount(); ++i)
    if (lstPosts2->List(i) == address)
      return;
  lstPosts2->AddItem(address);
  lstPosts2->SetListIndex(lstPosts2->ListCount() - 1);
  lstLogins->AddItem(DataFiles::MakeLoginRow(QString(), QString()));
  txtUsername->SetText(QStringLiteral("Enter Username"));
  txtPassword->SetText(QString());
  // A box that already held its new text raised no change; the row holds what they show anyway.
  lstLogins->SetList(lstLogins->ListCount() - 1,
                     DataFiles::MakeLoginRow(txtUsername->Text(), txtPassword->Text()));
  SaveLogins();
}

void Form1::cmdDel2_Click() {
  const int index = lstPosts2->ListIndex();
  if (index < 0)
    return;
  lstPosts2->RemoveItem(index);
  lstLogins->RemoveItem(index);
  SaveLogins();
}

void Form1::lstPosts2_Click() {
  StatusBar1->SetPanelText(2, lstPosts2->Text());
  txtUsername->SetEnabled(true);
  txtPassword->SetEnabled(true);
  const int index = lstPosts2->ListIndex();
  if (index < 0 || index >= lstLogins->ListCount())
    return;
  const QString row = lstLogins->List(index);
  if (row.isEmpty())
    return;
  const DataFiles::LoginRow parts = DataFiles::SplitLoginRow(row);
  fillingLoginBoxes_ = true;
  txtUsername->SetText(parts.user);
  txtPassword->SetText(parts.locked ? QString() : parts.password);
  fillingLoginBoxes_ = false;
}

void Form1::lstPosts2_DblClick() { WebBrowser1->Navigate(lstPosts2->Text()); }

void Form1::txtUsername_Change() { LoginBoxChanged(false); }

void Form1::txtPassword_Change() { LoginBoxChanged(true); }

void Form1::LoginBoxChanged(bool passwordBox) {
  const int index = lstPosts2->ListIndex();
  if (index >= 0 && index < lstLogins->ListCount()) {
    const DataFiles::LoginRow current = DataFiles::SplitLoginRow(lstLogins->List(index));
    // A sealed password that cannot be opened is replaced only by one the user types.
    const bool keepSealed = current.locked && (fillingLoginBoxes_ || !passwordBox);
    lstLogins->SetList(
        index, keepSealed ? DataFiles::MakeLockedLoginRow(txtUsername->Text(), current.password)
                          : DataFiles::MakeLoginRow(txtUsername->Text(), txtPassword->Text()));
  }
  SaveLogins();
}

// The file is rewritten whole or not at all: a password that cannot be protected keeps the file
// as it was rather than being written in the clear or lost.
void Form1::SaveLogins() {
  int number = 0;
  QString description;
  QStringList records;
  for (int i = 0; i < lstPosts2->ListCount() && number == 0; ++i) {
    const QString record = DataFiles::FormatLoginRecord(lstPosts2->List(i), lstLogins->List(i));
    if (record.isEmpty()) {
      number = ErrPermissionDenied;
      description = QStringLiteral("Permission denied: the key that protects the passwords cannot "
                                   "be made or read");
    }
    records << record;
  }
  if (number == 0 &&
      !DataFiles::WriteRecords(DataFolder::File(QStringLiteral("posts2.txt")), records)) {
    number = ErrPathFileAccess;
    description = QStringLiteral("Path/File access error");
  }
  if (number != 0)
    MsgBox(QStringLiteral("There was an error saving your logins.\r\n\r\nError Number ") +
               QString::number(number) + QStringLiteral("\r\n") + description,
           vbOKOnly);
}
