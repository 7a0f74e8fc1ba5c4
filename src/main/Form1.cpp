/*
 * Builds the program's main window in code: a command row, a message editor, a browser pane and
 * panels for watched posts and forum logins. The constructor creates the controls group by group
 * and connects their handlers. Form_Load then fills the lists from posts.txt, posts2.txt and
 * sizes.txt, restores the last message, subject and format from the settings, and notes what it
 * restored. Form_Unload writes the data files back and keeps the message settings through
 * SettingsKeeper, which compares against the restored values to tell what is really lost.
 */
#include "main/Form1.h"
#include "main/Form3.h"

#include <QMenuBar>
#include <QRegularExpression>
#include <cmath>

#include "common/DataFiles.h"
#include "common/Settings.h"
#include "platform/DataFolder.h"
#include "platform/MsgBox.h"
#include "platform/Program.h"
#include "platform/SessionEnd.h"
#include "platform/TopBand.h"
#include "platform/WebBrowser.h"
#include "shell/Form8.h"
#include "shell/ProgramResources.h"
#include "shell/frmSplash.h"
#include "shell/modIcon.h"
#include "shell/modLivrey.h"
#include "shell/modSkin.h"
#include "templates/frmCustom.h"
#include "templates/globals.h"

namespace {
// What the message box shows until a message of the user's is restored.
const QString UsageHint = QStringLiteral("Type your first message here.  \r\n"
                                         "\r\n"
                                         "Use plain-text, and be sure to put \r\n"
                                         "http:// before your URLs.  Then go\r\n"
                                         "to a message forum's posting page \r\n"
                                         "and hit the \"Insert Message\" button \r\n"
                                         "to insert your message \r\n"
                                         "automatically!  \r\n"
                                         "\r\n"
                                         "You can switch between different \r\n"
                                         "formatting types by changing the \r\n"
                                         "value in the drop down box above.\r\n");

// Created at load when missing, so the reads after it and later writes find each file;
// htmltemp.txt is FieldLocator's scratch file.
const QStringList DataFileNames = {"htmltemp.txt", "messages.txt", "posts.txt", "posts2.txt",
                                   "sizes.txt"};

// A stored "lastConvert" selects an entry only when it is the decimal text of a whole number
// from -1 to the last index.
bool ParseListIndex(const QString &text, int count, int *index) {
  // Refuses anything but an optional minus and digits, such as "3.0" or "", before toInt sees it.
  static const QRegularExpression wholeNumber(QStringLiteral("^-?[0-9]+$"));
  if (!wholeNumber.match(text).hasMatch())
    return false;
  bool ok = false;
  const int value = text.toInt(&ok);
  // ok is false when the digits overflow int. With three entries, "-1" to "2" are taken and "3" is
  // refused.
  if (!ok || value < -1 || value > count - 1)
    return false;
  *index = value;
  return true;
}

// What of the message the settings file will not have at the next start, in words: "your
// message and its format; they", "the subject of your message; it".
QString LostWords(bool message, bool format, bool subject) {
  // Needs at least one flag set, as parts.last() reads the last part; the caller only calls it
  // then. Traces: message and format give "your message and its format; they"; format and subject
  // give "the format and the subject of your message; they"; subject alone gives "the subject of
  // your message; it".
  QStringList parts;
  if (message)
    parts << QStringLiteral("your message");
  if (format)
    parts << (message ? QStringLiteral("its format") : QStringLiteral("the format"));
  if (subject)
    parts << (message ? QStringLiteral("its subject") : QStringLiteral("the subject"));
  QString words = parts.last();
  if (parts.size() > 1)
    words =
        parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + words;
  if (!message)
    words += QStringLiteral(" of your message");
  return words + (parts.size() > 1 ? QStringLiteral("; they") : QStringLiteral("; it"));
}

// Says that the settings file would not keep what the words name, and why: the close goes on,
// and what was not kept is gone at the next start.
void ReportNotKept(const QString &lost, SettingsStore::Failure why) {
  // Any failure without a case of its own, None included, keeps error 75 and the path text.
  int number = 75;
  QString description = QStringLiteral("Path/File access error");
  switch (why) {
  case SettingsStore::Failure::NoRoom:
    number = 61;
    description = QStringLiteral("Disk full: the settings file cannot grow");
    break;
  case SettingsStore::Failure::NotPermitted:
    number = 70;
    description =
        QStringLiteral("Permission denied: the settings file or its folder cannot be written");
    break;
  case SettingsStore::Failure::Locked:
    number = 70;
    description = QStringLiteral("Permission denied: another copy of ") + modLivrey::strProduct +
                  QStringLiteral(" is writing the settings file");
    break;
  default:
    break;
  }
  MsgBox(QStringLiteral("There was an error saving ") + lost +
             QStringLiteral(" will not be there at the next start.\r\n\r\nError Number ") +
             QString::number(number) + QStringLiteral("\r\n") + description,
         vbOKOnly | vbExclamation);
}

// The values the close keeps in section "data". A value the file holds already needs no write.
// Once a save has waited in vain for another copy's lock, the close waits no more: the values
// after it are not kept, for the same reason. A value that is not kept is lost unless it is what
// this start restored, which the next start restores again.
class SettingsKeeper {
public:
  // True when the value is kept or not lost.
  bool Keep(const QString &key, const QString &value, const QString &restored) {
    // A value the store holds already needs no write, so an unchanged value cannot fail even while
    // another copy holds the lock.
    if (Settings::Holds("data", key, value))
      return true;
    // Preset to Locked, so when locked_ skips the save the failure counts as a lock and locked_
    // stays set for the values after it.
    SettingsStore::Failure failure = SettingsStore::Failure::Locked;
    if (!locked_ && Settings::Save("data", key, value, &failure))
      return true;
    locked_ = failure == SettingsStore::Failure::Locked;
    // Checked after locked_ is updated, so a lock met on a value that is not lost still stops the
    // saves that follow.
    if (value == restored)
      return true;
    // Only the first lost value's reason is kept; later ones do not overwrite it.
    if (why == SettingsStore::Failure::None)
      why = failure;
    return false;
  }
  // Why the first value that is lost was not kept.
  SettingsStore::Failure why = SettingsStore::Failure::None;

private:
  bool locked_ = false;
};
} // namespace

Form1::Form1() {
  SetClientSize(11145, 8985);
  createMenus();
  createCommandRow();
  createComposer();
  createBrowserPane();
  createPanels();

  // Hidden; it holds the records of sizes.txt, which the load reads into it.
  lstSizes = Add<ListBox>(Client(), 0, 0, 0, 0);
  lstSizes->SetVisible(false);
  // SkinLabel1, SkinLabel2 and SkinLabel3 are lists; Form_Load's mirroring chooses among them by a
  // label's container, with SkinLabel1 taking every label outside Frame1 and Frame2.
  SkinLabel1 << Add<SkinLabel>(Client(), 0, 0, 0, 0);

  StatusBar1 = new StatusBar(this);
  StatusBar1->Move(0, 8670, 11145, 315);
  setStatusBar(StatusBar1);
  SetClientSize(11145, 8985);

  connect(txtSubject, &TextBox::Change, this, &Form1::txtSubject_Change);
  connect(cmdOptions, &CommandButton::Click, this, &Form1::cmdOptions_Click);
  connectBrowserPane();
  connectComposer();
  connectShell();
  connectWatcher();
  connectLibrary();
  connectLogins();
  connectMenus();
  // Logging off or a stop signal closes the window as its close box does.
  SessionEnd::Watch(this, [this] { close(); });
  // The help window shows before this window at start-up and stays above it.
  TopBand::StayUnder(*this);
}

CommandButton *Form1::AddButton(QWidget *container, float left, float top, float width,
                                float height, const QString &caption, const QString &tip) {
  CommandButton *button = Add<CommandButton>(container, left, top, width, height);
  button->SetCaption(caption);
  button->SetToolTipText(tip);
  return button;
}

void Form1::createMenus() {
  fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
  fileMenuItem =
      new MenuItemArray(fileMenu, {"&New Message", "&Save Message", "&Load Message", "E&xit"});
  toolsMenu = menuBar()->addMenu(QStringLiteral("&Tools"));
  toolsMenuItem = new MenuItemArray(toolsMenu, {"&Preview", "Auto &Insert", "&Check Replies",
                                                "&Options", "Paste Message", "Paste Subject",
                                                "Paste Username", "Paste Password"});
  viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
  viewMenuItem =
      new MenuItemArray(viewMenu, {"&Saved Messages", "&All posts", "&Replies", "&Templates"});
  aboutMenu = menuBar()->addMenu(QStringLiteral("&Help"));
  aboutMenuItem = new MenuItemArray(aboutMenu, {"View &Help"});
  mnuAbout = menuBar()->addMenu(QStringLiteral("About"));
  mnuAboutItem = new MenuItemArray(mnuAbout, {"About this software"});
}

void Form1::createCommandRow() {
  QWidget *w = Client();
  cmdMessage = AddButton(w, 60, 60, 1590, 795, "Auto-Insert",
                         "Once you are on the page where you can post your message, click here "
                         "to insert it.");
  Label2 = Add<Label>(w, 1710, 330, 255, 255);
  Label2->SetCaption(QStringLiteral("as"));
  cmbConvert = Add<ComboBox>(w, 1980, 270, 1320, 315);
  cmbConvert->SetToolTipText(
      QStringLiteral("Select the format you would like to use when your message is inserted."));
  cmdPreview = AddButton(w, 3360, 60, 795, 795, "Preview",
                         "See a preview of your message in the currently selected format");
  cmdCopy = AddButton(w, 4200, 60, 795, 795, "Copy",
                      "Copy your message to the clipboard in the selected format");
  cmdSave = AddButton(w, 5040, 60, 795, 795, "Save", "Save the current message");
  cmdLoad = AddButton(w, 5880, 60, 795, 795, "Load", "Load a saved message");
  cmdOptions = AddButton(w, 6720, 60, 795, 795, "Options", "Options");
  // Its caption is set in Form_Load from modLivrey::strWebsite.
  Command1 = AddButton(w, 8040, 60, 2115, 795, "", "Visit us!");

  // Registered before the icons are built from ":/icons/commands/" resource paths.
  ProgramResources::Register();
  const QList<QPair<CommandButton *, QString>> pictures = {
      {cmdMessage, "auto-insert"}, {cmdPreview, "preview"}, {cmdCopy, "copy"},    {cmdSave, "save"},
      {cmdLoad, "load"},           {cmdOptions, "options"}, {Command1, "website"}};
  for (const auto &[button, name] : pictures)
    button->SetPicture(QIcon(":/icons/commands/" + name + ".png"));
}

void Form1::createComposer() {
  Frame1 = Add<Frame>(Client(), 60, 900, 3735, 4095);
  Frame1->SetCaption(QStringLiteral("Message Editor"));
  SkinLabel2 << Add<SkinLabel>(Frame1, 0, 0, 0, 0);
  Label1 = Add<Label>(Frame1, 120, 300, 735, 255);
  Label1->SetCaption(QStringLiteral("Subject:"));
  txtSubject = Add<TextBox>(Frame1, 840, 240, 2055, 315);
  // cmdPaste slots: 0 is the subject and 3 the message here; 1 is the username and 2 the password
  // in createPanels.
  cmdPaste[0] = AddButton(
      Frame1, 2940, 240, 675, 315, "Paste",
      "Click within the Subject field on the form you want to paste into, then click here.");
  Label7 = Add<Label>(Frame1, 120, 660, 975, 255);
  Label7->SetCaption(QStringLiteral("Message:"));
  txtMessage = Add<MultiLineTextBox>(Frame1, 120, 900, 3495, 2535);
  // The hint stays unless Form_Load restores a saved message; if it stays, Form_Load records it as
  // the restored message.
  txtMessage->SetText(UsageHint);
  cmdPaste[3] = AddButton(
      Frame1, 120, 3510, 3495, 435, "Paste Message",
      "Click within the message area on the form you want to paste into, then click here.");
}

void Form1::createBrowserPane() {
  Frame2 = Add<Frame>(Client(), 3840, 900, 6375, 7395);
  Frame2->SetCaption(QStringLiteral("Browser"));
  SkinLabel3 << Add<SkinLabel>(Frame2, 0, 0, 0, 0);
  Label5 = Add<Label>(Frame2, 90, 300, 435, 255);
  Label5->SetCaption(QStringLiteral("URL:"));
  Text5 = Add<TextBox>(Frame2, 540, 240, 4875, 315);
  Command3 = AddButton(Frame2, 5460, 240, 795, 375, "Go", "browse the entered url");

  Command4 = AddButton(Frame2, 120, 660, 855, 375, "Back", "back");
  Command5 = AddButton(Frame2, 1020, 660, 855, 375, "Forward", "forward");
  Command6 = AddButton(Frame2, 1920, 660, 855, 375, "Stop", "stop");
  Command7 = AddButton(Frame2, 2820, 660, 855, 375, "Refresh", "refresh");
  Check1 = Add<CheckBox>(Frame2, 3780, 720, 1335, 255);
  Check1->SetCaption(QStringLiteral("No Popups"));
  Check1->SetValue(1);

  WebBrowser1Host = Add<ControlHost>(Frame2, 120, 1140, 6135, 5595);
  WebBrowser1 = new WebBrowser(WebBrowser1Host);
  WebBrowser1Host->SetContent(WebBrowser1, QStringLiteral("WebBrowser"));

  // Hidden and parallel to lstPosts2: the load adds each posts2.txt record's address to lstPosts2
  // and its login row here, so item i of each list belongs to the same login.
  lstLogins = Add<ListBox>(Frame2, 120, 1140, 0, 0);
  lstLogins->SetVisible(false);
}

void Form1::createPanels() {
  TabStrip2 = Add<TabStrip>(Client(), 60, 5040, 3735, 4815);
  TabStrip2->AddTab(QStringLiteral("Your Forums"));
  TabStrip2->AddTab(QStringLiteral("Your Posts"));

  Frame3 = Add<Frame>(Client(), 180, 5400, 3615, 4335);
  // The posts panel starts hidden and the forums panel Frame4 shown, matching TabStrip2's first
  // tab, "Your Forums".
  Frame3->SetVisible(false);
  cmdAdd = AddButton(Frame3, 60, 240, 1695, 375, "Watch This Post", "Watch the current URL");
  cmdDel = AddButton(Frame3, 1860, 240, 1695, 375, "Remove Watch");
  TabStrip1 = Add<TabStrip>(Frame3, 60, 660, 3495, 375);
  TabStrip1->AddTab(QStringLiteral("Show All"), QStringLiteral("all"));
  TabStrip1->AddTab(QStringLiteral("New Replies "), QStringLiteral("replies"));
  cmdReplies = AddButton(Frame3, 60, 1080, 3495, 375, "Check for new replies");
  cmdReplies->SetVisible(false);
  lstPosts = Add<ListBox>(Frame3, 60, 1500, 3435, 1620);
  // lstNew sits in lstPosts's place and starts hidden; LayoutControls gives it lstPosts's height.
  lstNew = Add<ListBox>(Frame3, 60, 1500, 3435, 1230);
  lstNew->SetVisible(false);

  Frame4 = Add<Frame>(Client(), 180, 5460, 3615, 4335);
  cmdAdd2 = AddButton(Frame4, 60, 240, 1695, 375, "Add Current URL");
  cmdDel2 = AddButton(Frame4, 1860, 240, 1695, 375, "Remove URL");
  SkinLabel4 = Add<SkinLabel>(Frame4, 60, 720, 975, 195);
  SkinLabel4->SetCaption(QStringLiteral("Username:"));
  txtUsername = Add<TextBox>(Frame4, 1080, 660, 1755, 315);
  txtUsername->SetEnabled(false);
  cmdPaste[1] = AddButton(
      Frame4, 2880, 660, 675, 315, "Paste",
      "Click within the Username field on the form you want to paste into, then click here.");
  SkinLabel5 = Add<SkinLabel>(Frame4, 60, 1080, 975, 255);
  SkinLabel5->SetCaption(QStringLiteral("Password:"));
  txtPassword = Add<TextBox>(Frame4, 1080, 1020, 1755, 285);
  txtPassword->SetPasswordChar(QStringLiteral("*"));
  txtPassword->SetEnabled(false);
  cmdPaste[2] = AddButton(
      Frame4, 2880, 1020, 675, 315, "Paste",
      "Click within the Password field on the form you want to paste into, then click here.");
  lstPosts2 = Add<ListBox>(Frame4, 60, 1380, 3435, 1425);
}

void Form1::Form_Load() {
  modSkin::SkinVistaFix();
  modLivrey::InitBranding();
  modIcon::SetWindowIcon(this, QStringLiteral("AAA"), true);
  SetCaption(modLivrey::strProduct + " by " + modLivrey::strCompany);
  Command1->SetCaption("Visit " + modLivrey::strWebsite);
  WebBrowser1->Navigate(modLivrey::strWebsite);
  StatusBar1->AddPanel();
  StatusBar1->AddPanel();

  // Runs before the reads, so each file exists. A read that still fails leaves records empty, and
  // since its return is not checked, its list box simply stays empty.
  DataFiles::CreateMissing(DataFileNames);
  QStringList records;
  DataFiles::ReadRecords(DataFolder::File("posts.txt"), &records);
  for (const QString &r : records)
    lstPosts->AddItem(r);
  DataFiles::ReadRecords(DataFolder::File("posts2.txt"), &records);
  for (const QString &r : records) {
    // ParseLoginRecord unseals each password; a row it cannot open comes back locked, with the
    // "%*" mark.
    const DataFiles::Login login = DataFiles::ParseLoginRecord(r);
    lstPosts2->AddItem(login.address);
    lstLogins->AddItem(login.row);
  }
  DataFiles::ReadRecords(DataFolder::File("sizes.txt"), &records);
  for (const QString &r : records)
    lstSizes->AddItem(r);
  PairSizes();

  // Templates load before updateInterface, which lists their names in cmbConvert; the lastConvert
  // check below needs that count.
  globals::LoadTemplates();
  updateInterface();

  const QString lastMessage = Settings::Get("data", "lastMessage", "");
  txtSubject->SetText(Settings::Get("data", "lastSubject", "Type Subject Here"));
  // An empty or one-blank saved message counts as none, the same rule as IsRecord, and the hint
  // stays.
  if (lastMessage != "" && lastMessage != " ")
    txtMessage->SetText(lastMessage);
  int index = 0;
  // index is only applied when the stored text passes; otherwise the 0 set by updateInterface
  // stands.
  if (ParseListIndex(Settings::Get("data", "lastConvert", "0"), cmbConvert->ListCount(), &index))
    cmbConvert->SetListIndex(index);

  if (modLivrey::blnSkinned) {
    modSkin::MirrorLabels(*this, [this](const Label &label) -> QList<SkinLabel *> & {
      if (label.Container() == Frame1)
        return SkinLabel2;
      if (label.Container() == Frame2)
        return SkinLabel3;
      return SkinLabel1;
    });
    modSkin::SkinForm(*this);
  }
  // Taken after every restore, so they are what the window shows at load, with the format in the
  // same index text that Form_Unload stores. If no message was restored, restoredMessage_ is
  // UsageHint, so closing with the hint unchanged reports no loss.
  restoredMessage_ = txtMessage->Text();
  restoredFormat_ = QString::number(cmbConvert->ListIndex());
  restoredSubject_ = txtSubject->Text();
  // The help window shows when the setting is "1" or absent.
  if (Settings::Get("Settings", "showHelp", "1") == "1")
    ShowHelpWindow();
  // Set last, so Resize and Paint events raised while loading skip LayoutControls and its
  // status-bar panels.
  loaded_ = true;
}

// Every file is rewritten whole; one that cannot be written keeps what it held, and the close
// goes on with the next step. What the settings file would not keep of the message is lost, so
// the user hears of it: its text, its format, and its subject when the subject's last save
// failed.
void Form1::Form_Unload(int &) {
  SavePosts();
  SaveLogins();
  SaveSizes();
  // One keeper for all three values, so a lock met on the message stops the saves of the format
  // and the subject.
  SettingsKeeper keeper;
  const bool message = !keeper.Keep("lastMessage", txtMessage->Text(), restoredMessage_);
  const bool format =
      !keeper.Keep("lastConvert", QString::number(cmbConvert->ListIndex()), restoredFormat_);
  // When the last change's save succeeded, the subject is not written again: the short circuit
  // skips Keep.
  const bool subject =
      !subjectKept_ && !keeper.Keep("lastSubject", txtSubject->Text(), restoredSubject_);
  // Example: the message save finds the settings file locked and the text differs from
  // restoredMessage_; the format's save is skipped for the lock but its value equals
  // restoredFormat_; the subject was kept on its last change. Only message is set, and the box
  // reads "There was an error saving your message; it will not be there at the next start."
  if (message || format || subject)
    ReportNotKept(LostWords(message, format, subject), keeper.why);
  // The other windows are unloaded before the program ends.
  Forms::Unload<frmSplash>();
  Forms::Unload<frmCustom>();
  Forms::Unload<Form8>();
  Forms::Unload<Form3>();
  if (modLivrey::blnSkinned)
    modSkin::CompanionClose();
  Program::End();
}

void Form1::updateInterface() {
  cmbConvert->Clear();
  cmbConvert->AddItem(QStringLiteral("text"));
  // Entry 0 is always "text", then the named templates in order. Unnamed ones are skipped, so an
  // entry's index need not match its place in Templates, and ConvertMessage goes by the entry's
  // text.
  for (const globals::MessageTemplate &t : globals::Templates)
    if (!t.Name.isEmpty())
      cmbConvert->AddItem(t.Name);
  cmbConvert->SetListIndex(0);
}

QString Form1::ConvertMessage(const QString &text) const {
  return globals::ConvertMessage(text, cmbConvert->Text());
}

void Form1::txtSubject_Change() {
  // Each edit is saved at once; subjectKept_ records whether the last save succeeded, which
  // Form_Unload uses to decide whether to write the subject again.
  subjectKept_ = Settings::Save("data", "lastSubject", txtSubject->Text());
}

void Form1::cmdOptions_Click() { Forms::Show<frmCustom>(); }

// The layout needs the status bar's three panels, which the load adds.
void Form1::Form_Resize() {
  if (loaded_)
    LayoutControls();
}

void Form1::Form_Paint() {
  if (loaded_)
    LayoutControls();
}

void Form1::LayoutControls() {
  // Skipped while minimized; below 7000 by 5000 the window is grown back to that size first.
  if (Minimized())
    return;
  if (Width() < 7000)
    SetWidth(7000);
  if (Height() < 5000)
    SetHeight(5000);
  const float W = Width();
  const float H = Height();

  // fabs turns a negative difference into a positive size instead of passing it on. Example:
  // H=5000, a 315-high status bar and Frame3 at top 5400 give 5000-315-500-5400-250 = -1465, so
  // the frame is 1465 high.
  Frame3->SetHeight(std::fabs(H - StatusBar1->Height() - 500 - Frame3->Top() - 250));
  Frame4->SetHeight(Frame3->Height());
  lstPosts->SetHeight(std::fabs(Frame3->Height() - lstPosts->Top() - 200));
  lstPosts2->SetHeight(std::fabs(Frame3->Height() - lstPosts2->Top() - 200));
  lstNew->SetHeight(lstPosts->Height());
  Frame2->SetHeight(Frame1->Top() + Frame1->Height() + Frame3->Height());
  Frame2->SetWidth(std::fabs(W - Frame2->Left() - 240));
  WebBrowser1Host->SetWidth(std::fabs(Frame2->Width() - 240));
  WebBrowser1Host->SetHeight(std::fabs(Frame2->Height() - WebBrowser1Host->Top() - 1000));
  // Panel 1 is as wide as Frame1, panel 2 takes the width less panel 1 and 3200, and panel 3 the
  // rest after panel 2. With W=11145 and Frame1 3735 wide, panel 2 is 4210.
  StatusBar1->SetPanelWidth(1, Frame1->Width());
  StatusBar1->SetPanelWidth(2, std::fabs(W - StatusBar1->PanelWidth(1) - 200 - 3000));
  StatusBar1->SetPanelWidth(3, std::fabs(W - StatusBar1->PanelWidth(2) - StatusBar1->PanelLeft(2)));
  // The URL box stretches to leave room for the Go button plus 200, and the button is placed 100
  // from Frame2's right edge.
  Text5->SetWidth(std::fabs(Frame2->Width() - Text5->Left() - Command3->Width() - 200));
  Command3->SetLeft(std::fabs(Frame2->Width() - Command3->Width() - 100));
  Command1->SetWidth(std::fabs(W - Command1->Left() - 250));
  TabStrip2->SetHeight(H);
}
