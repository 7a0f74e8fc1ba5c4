#pragma once
#include <QList>

#include "platform/CommonControls.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Skin.h"
#include "watcher/HttpRules.h"

class TcpClient;
class WebBrowser;

// The main window: the composer, the browser pane, the forum logins and the watched threads.
class Form1 : public Form {
  Q_OBJECT
  friend class Form1Test;

public:
  Form1();

  // Rebuilds the format list from the template names and selects "text".
  void updateInterface();
  // Converts text with the template that the format list names, or returns it unchanged.
  QString ConvertMessage(const QString &text) const;

  // Saved-message library: appends the composer's message and subject to "messages.txt".
  void SaveMessage();

  // Command row across the top.
  CommandButton *cmdMessage, *cmdPreview, *cmdCopy, *cmdSave, *cmdLoad, *cmdOptions, *Command1;
  Label *Label2;
  ComboBox *cmbConvert;

  // Composer ("Message Editor").
  Frame *Frame1;
  Label *Label1, *Label7;
  TextBox *txtSubject;
  MultiLineTextBox *txtMessage;
  CommandButton *cmdPaste[4];

  // Browser pane.
  Frame *Frame2;
  Label *Label5;
  TextBox *Text5;
  CommandButton *Command3, *Command4, *Command5, *Command6, *Command7;
  CheckBox *Check1;
  ControlHost *WebBrowser1Host;
  WebBrowser *WebBrowser1;

  // Lower-left panels.
  TabStrip *TabStrip2;
  Frame *Frame3, *Frame4;
  CommandButton *cmdAdd, *cmdDel, *cmdReplies, *cmdAdd2, *cmdDel2;
  TabStrip *TabStrip1;
  ListBox *lstPosts, *lstNew, *lstPosts2;
  SkinLabel *SkinLabel4, *SkinLabel5;
  TextBox *txtUsername, *txtPassword;

  // Hidden lists paired by position with lstPosts and lstPosts2.
  ListBox *lstSizes, *lstLogins;

  StatusBar *StatusBar1;

  // The auto-watch: armed by Auto-Insert and the watched lists' double-clicks, read by the
  // browser's completed downloads.
  short intAutoWatch = 0;
  QString strInsertedMessage;
  QList<SkinLabel *> SkinLabel1, SkinLabel2, SkinLabel3;

  // Reply watcher: the measuring and the checking client with their request state, and the check
  // run. A fetch's result goes to the thread it was started for, found by its address.
  TcpClient *wscSizes, *wscPosts;
  QString strSizesHost, strSizesPath, strSizesAddress;
  QString strPostsHost, strPostsPath, strPostsAddress;
  HttpRules::ResponseCounter SizesResponse, PostsResponse;
  short intCheckIndex = 0;
  short intNewCount = 0;

  bool IsWatched(const QString &address) const;
  short WatchedIndex(const QString &address) const;
  void MeasurePost(const QString &address, short index);
  void FetchPost(const QString &address);
  // The watched threads and their stored sizes, written as the window closes; a thread without a
  // stored size is written with the not-measured mark, surplus sizes are dropped.
  void SavePosts();
  void SaveSizes();

  QMenu *fileMenu, *toolsMenu, *viewMenu, *aboutMenu, *mnuAbout;
  MenuItemArray *fileMenuItem, *toolsMenuItem, *viewMenuItem, *aboutMenuItem, *mnuAboutItem;

protected:
  void Form_Load() override;
  void Form_Unload(int &Cancel) override;
  void Form_Resize() override;
  void Form_Paint() override;

private:
  CommandButton *AddButton(QWidget *container, float left, float top, float width, float height,
                           const QString &caption, const QString &tip = QString());
  void createMenus();
  void createCommandRow();
  void createComposer();
  void createBrowserPane();
  void createPanels();

  void LayoutControls();
  void txtSubject_Change();
  void cmdOptions_Click();

  // Help window, About box and website opener.
  void connectShell();
  void ShowHelpWindow();
  void aboutMenuItem_Click(int Index);
  void mnuAboutItem_Click(int Index);
  void Command1_Click();

  // Browser pane.
  void connectBrowserPane();

  // Menus and panel tabs.
  void connectMenus();
  void fileMenuItem_Click(int Index);
  void toolsMenuItem_Click(int Index);
  void viewMenuItem_Click(int Index);
  void TabStrip2_Click();

  void Command3_Click();
  void Text5_KeyPress(int &KeyAscii);
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Command7_Click();
  void WebBrowser1_DownloadBegin();
  void WebBrowser1_DownloadComplete();
  void WebBrowser1_StatusTextChange(const QString &Text);
  void WebBrowser1_TitleChange(const QString &Text);
  void WebBrowser1_NewWindow2(bool &Cancel);

  // Composer commands.
  void connectComposer();
  void cmdMessage_Click();
  void cmdPreview_Click();
  void cmdCopy_Click();
  void cmdPaste_Click(int Index);
  void AutoInsertMessage();
  void PreviewMessage();
  // The message box's text and two closing line breaks, in the format the list shows.
  QString OutgoingText() const;

  // Message-field locator: the form and the field of the page's message area, or -1.
  short FindMessageForm();
  short FindMessageField(short formIndex);

  // Reply watcher.
  void connectWatcher();
  // Gives every watched thread a place in lstSizes, marked as not measured where none was stored.
  void PairSizes();
  void cmdAdd_Click();
  void cmdDel_Click();
  void cmdReplies_Click();
  void lstPosts_Click();
  void lstNew_Click();
  void lstPosts_DblClick();
  void lstNew_DblClick();
  void TabStrip1_Click();
  void CheckNextPost();
  void StartFetch(TcpClient *client, const QString &address, QString &host, QString &path,
                  HttpRules::ResponseCounter &response);
  void SendRequest(TcpClient *client, const QString &host, const QString &path);
  void ReceiveData(TcpClient *client, HttpRules::ResponseCounter &response, qint64 bytesTotal);
  void ClientError(TcpClient *client, short number, const QString &description);
  void wscSizes_Connect();
  void wscSizes_SendProgress();
  void wscSizes_SendComplete();
  void wscSizes_DataArrival(qint64 bytesTotal);
  void wscSizes_Close();
  void wscSizes_Error(short number, const QString &description);
  void wscPosts_Connect();
  void wscPosts_SendProgress();
  void wscPosts_SendComplete();
  void wscPosts_DataArrival(qint64 bytesTotal);
  void wscPosts_Close();
  void wscPosts_Error(short number, const QString &description);

  // Saved-message library.
  void connectLibrary();
  void cmdSave_Click();
  void cmdLoad_Click();

  // Forum logins.
  void connectLogins();
  void cmdAdd2_Click();
  void cmdDel2_Click();
  void lstPosts2_Click();
  void lstPosts2_DblClick();
  void txtUsername_Change();
  void txtPassword_Change();
  void LoginBoxChanged(bool passwordBox);
  void SaveLogins();
  // While selection fills the login boxes: a sealed password the boxes cannot show stays.
  bool fillingLoginBoxes_ = false;

  bool loaded_ = false;
  // Whether the subject's last save reached the settings file.
  bool subjectKept_ = true;
  // What the load restored of the message, its format and its subject: the next start restores
  // the same from a settings file that the close could not change.
  QString restoredMessage_, restoredFormat_, restoredSubject_;
};
