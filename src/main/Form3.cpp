/*
 * Provides the load window for the saved-message library. It lists the records of messages.txt,
 * shows a clicked record's message and subject, copies a double-clicked record into Form1's
 * composer, and deletes the selected record. Open creates the window at most once, and a first
 * load that finds no file unloads it again, so nothing is shown. A delete goes through
 * SavedMessages and then clears and rereads the list so the list matches the file. Positions and
 * sizes are given in twips.
 */
#include "main/Form3.h"

#include <QFrame>

#include "common/SavedMessages.h"
#include "common/xfileExists.h"
#include "main/Form1.h"
#include "platform/DataFolder.h"
#include "platform/MsgBox.h"
#include "shell/modLivrey.h"
#include "shell/modSkin.h"

namespace {
QString messagesPath() { return DataFolder::File(QStringLiteral("messages.txt")); }
} // namespace

Form3::Form3()
    : Form(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint) {
  SetCaption(QStringLiteral("load a saved message"));
  QFont verdana(QStringLiteral("Verdana"));
  verdana.setPointSizeF(8.25);
  QFont bold = verdana;
  bold.setBold(true);

  QWidget *w = Client();
  Label2 = Add<Label>(w, 60, 0, 5415, 255);
  Label2->SetCaption(QStringLiteral("Saved Messages"));
  Label2->SetFont(bold);
  Line1 = new QFrame(w);
  Line1->setFrameShape(QFrame::HLine);
  // The rule is drawn as a one-pixel line from 60 to 2220 twips across.
  Line1->setGeometry(TwipsToPixels(60), TwipsToPixels(300), TwipsToPixels(2220 - 60), 1);
  Label1[0] = Add<Label>(w, 60, 420, 6795, 255);
  Label1[0]->SetCaption(QStringLiteral("double-click the message you wish to load:"));
  Label1[0]->SetFont(verdana);
  Label1[2] = Add<Label>(w, 60, 600, 6795, 255);
  Label1[2]->SetCaption(QStringLiteral("click once to view the entire message"));
  Label1[2]->SetFont(verdana);
  List1 = Add<ListBox>(w, 0, 960, 7395, 1620);
  List1->SetFont(verdana);
  Label3 = Add<Label>(w, 60, 2640, 795, 255);
  Label3->SetCaption(QStringLiteral("Subject:"));
  txtSubject = Add<TextBox>(w, 900, 2640, 6495, 285);
  Text1 = Add<MultiLineTextBox>(w, 0, 2940, 7395, 1635);
  Command1 = Add<CommandButton>(w, 60, 4680, 1395, 795);
  Command1->SetCaption(QStringLiteral("delete message"));
  // SkinLabel1 is the list that skinning mirrors, so it holds this window's one skin label.
  SkinLabel1 << Add<SkinLabel>(w, 2100, 4860, 435, 255);

  QWidget::setTabOrder(List1, txtSubject);
  QWidget::setTabOrder(txtSubject, Text1);
  QWidget::setTabOrder(Text1, Command1);
  List1->setFocus();

  connect(Command1, &CommandButton::Click, this, &Form3::Command1_Click);
  connect(List1, &ListBox::Click, this, &Form3::List1_Click);
  connect(List1, &ListBox::DblClick, this, &Form3::List1_DblClick);

  SetClientSize(7410, 5535);
  // The window is locked to the size that the client area of 7410 by 5535 twips produced.
  setFixedSize(size());
}

void Form3::Open() {
  // This is taken before Load, so only a window this call created is judged by fileFound_; a
  // window already open is shown as it is.
  const bool existed = Forms::Loaded<Form3>() != nullptr;
  Form3 &window = Forms::Load<Form3>();
  if (!existed && !window.fileFound_) {
    Forms::Unload<Form3>();
    return;
  }
  window.Show();
}

void Form3::Form_Load() {
  LoadSavedMessages();
  if (modLivrey::blnSkinned) {
    modSkin::MirrorLabels(*this, SkinLabel1);
    modSkin::SkinForm(*this);
  }
}

void Form3::LoadSavedMessages() {
  const QString path = messagesPath();
  // Open reads this flag; when no file exists the list stays empty and the user is told to save
  // first.
  fileFound_ = xfileExists::FileExists(path);
  if (!fileFound_) {
    MsgBox(QStringLiteral("you must first save a message before you can load one"), vbOKOnly);
    return;
  }
  QStringList lines;
  SavedMessages::ReadEntries(path, &lines);
  for (const QString &line : std::as_const(lines))
    List1->AddItem(line);
}

void Form3::DeleteSavedMessage(short index) {
  SavedMessages::Delete(messagesPath(), List1->List(index));
  // The list is cleared before rereading, or every record would appear twice.
  List1->Clear();
  LoadSavedMessages();
}

void Form3::Command1_Click() { DeleteSavedMessage(short(List1->ListIndex())); }

void Form3::List1_Click() {
  const SavedMessages::Entry entry = SavedMessages::DecodeRecord(List1->Text());
  // An empty record leaves both boxes untouched, and a record without a subject keeps the subject
  // shown before.
  if (entry.empty)
    return;
  Text1->SetText(entry.message);
  if (entry.hasSubject)
    txtSubject->SetText(entry.subject);
}

void Form3::List1_DblClick() {
  const SavedMessages::Entry entry = SavedMessages::DecodeRecord(List1->Text());
  // A record with a subject but no message is refused as blank.
  if (entry.message.isEmpty()) {
    MsgBox(QStringLiteral("cannot insert a blank message"), vbOKOnly);
    return;
  }
  Form1 *main = Forms::Loaded<Form1>();
  // With no main window loaded, the double-click does nothing.
  if (!main)
    return;
  main->txtMessage->SetText(entry.message);
  if (entry.hasSubject)
    main->txtSubject->SetText(entry.subject);
}
