#pragma once
#include <QList>

#include "platform/CommonControls.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Skin.h"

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

  QMenu *fileMenu, *toolsMenu, *viewMenu, *aboutMenu, *mnuAbout;
  MenuItemArray *fileMenuItem, *toolsMenuItem, *viewMenuItem, *aboutMenuItem, *mnuAboutItem;

protected:
  void Form_Load() override;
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
  void ShowHelpWindow();

  // Browser pane.
  void connectBrowserPane();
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

  bool loaded_ = false;
};
