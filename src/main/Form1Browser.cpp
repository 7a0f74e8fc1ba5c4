/*
 * Wires the browser pane's buttons, address box and browser events to Form1, and finishes the
 * auto-watch that Auto-Insert arms. Each completed download copies the browser's location into the
 * address box. While intAutoWatch is between 1 and 4, it also searches the page body for the
 * inserted message, and a hit adds the page to the watched threads through cmdAdd_Click. The
 * message-form lookup hands the page's body HTML to FieldLocator.
 */
#include "main/FieldLocator.h"
#include "main/Form1.h"
#include "platform/WebBrowser.h"
#include "watcher/HttpRules.h"

void Form1::connectBrowserPane() {
  connect(Command3, &CommandButton::Click, this, &Form1::Command3_Click);
  connect(Text5, &TextBox::KeyPress, this, &Form1::Text5_KeyPress);
  connect(Command4, &CommandButton::Click, this, &Form1::Command4_Click);
  connect(Command5, &CommandButton::Click, this, &Form1::Command5_Click);
  connect(Command6, &CommandButton::Click, this, &Form1::Command6_Click);
  connect(Command7, &CommandButton::Click, this, &Form1::Command7_Click);
  connect(WebBrowser1, &WebBrowser::DownloadBegin, this, &Form1::WebBrowser1_DownloadBegin);
  connect(WebBrowser1, &WebBrowser::DownloadComplete, this, &Form1::WebBrowser1_DownloadComplete);
  connect(WebBrowser1, &WebBrowser::StatusTextChange, this, &Form1::WebBrowser1_StatusTextChange);
  connect(WebBrowser1, &WebBrowser::TitleChange, this, &Form1::WebBrowser1_TitleChange);
  connect(WebBrowser1, &WebBrowser::NewWindow2, this, &Form1::WebBrowser1_NewWindow2);
}

void Form1::Command3_Click() { WebBrowser1->Navigate(Text5->Text()); }

void Form1::Text5_KeyPress(int &KeyAscii) {
  // Key code 13 is Enter, so Enter in the address box navigates as the Go button does.
  if (KeyAscii == 13)
    Command3_Click();
}

void Form1::Command4_Click() { WebBrowser1->GoBack(); }
void Form1::Command5_Click() { WebBrowser1->GoForward(); }
void Form1::Command6_Click() { WebBrowser1->Stop(); }
void Form1::Command7_Click() { WebBrowser1->Refresh(); }

void Form1::WebBrowser1_DownloadBegin() { StatusBar1->SetPanelText(1, "Connecting"); }

void Form1::WebBrowser1_DownloadComplete() {
  Text5->SetText(WebBrowser1->LocationURL());
  StatusBar1->SetPanelText(1, "Complete");
  // Auto-Insert sets the count to 4, and each download without a hit lowers it by one. So the
  // downloads at counts 4, 3, 2 and 1 are searched, and then the watch lapses at 0.
  if (intAutoWatch >= 1 && intAutoWatch <= 4) {
    const QString searchText = HttpRules::SearchText(strInsertedMessage);
    HtmlDocument *document = WebBrowser1->Document();
    QString outer, inner;
    if (document && document->BodyOuterHTML(&outer) && document->BodyInnerHTML(&inner)) {
      // Outer and inner body HTML are joined so the message is found in either; the match ignores
      // case.
      const QString pageText = outer + QStringLiteral("\r\n") + inner;
      if (pageText.contains(searchText, Qt::CaseInsensitive)) {
        cmdAdd_Click();
        // Zero here also skips the decrement below, so a hit disarms the watch at once.
        intAutoWatch = 0;
      }
    }
  }
  if (intAutoWatch > 0)
    --intAutoWatch;
}

void Form1::WebBrowser1_StatusTextChange(const QString &Text) { StatusBar1->SetPanelText(2, Text); }

void Form1::WebBrowser1_TitleChange(const QString &) { Text5->SetText(WebBrowser1->LocationURL()); }

void Form1::WebBrowser1_NewWindow2(bool &Cancel) {
  // A checked box (value 1) cancels every request to open a new window.
  if (Check1->Value() == 1)
    Cancel = true;
}

short Form1::FindMessageForm() {
  HtmlDocument *document = WebBrowser1->Document();
  // Both readers capture the document pointer; with no document each reports failure instead of
  // filling the string.
  return FieldLocator::FindMessageForm(
      [document](QString *html) { return document && document->BodyOuterHTML(html); },
      [document](QString *html) { return document && document->BodyInnerHTML(html); });
}

short Form1::FindMessageField(short formIndex) { return FieldLocator::FindMessageField(formIndex); }
