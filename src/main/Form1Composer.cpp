/*
 * Holds the composer commands: Auto-Insert, preview, copy, and typing the subject, login or
 * message into the page as keystrokes. OutgoingText is what every outgoing path sends: the message
 * plus two CRLF, converted with the template the format list names. Auto-Insert arms the
 * auto-watch that the browser's completed downloads read, by setting strInsertedMessage and
 * intAutoWatch.
 */
#include "main/Form1.h"
#include "main/WebForms.h"
#include "platform/Clipboard.h"
#include "platform/Keyboard.h"
#include "platform/MsgBox.h"
#include "platform/WebBrowser.h"

void Form1::connectComposer() {
  connect(cmdMessage, &CommandButton::Click, this, &Form1::cmdMessage_Click);
  connect(cmdPreview, &CommandButton::Click, this, &Form1::cmdPreview_Click);
  connect(cmdCopy, &CommandButton::Click, this, &Form1::cmdCopy_Click);
  // Each lambda captures its own i, so button 0 to 3 passes index 0 to 3.
  for (int i = 0; i < 4; ++i)
    connect(cmdPaste[i], &CommandButton::Click, this, [this, i] { cmdPaste_Click(i); });
}

QString Form1::OutgoingText() const {
  return ConvertMessage(txtMessage->Text() + QStringLiteral("\r\n\r\n"));
}

void Form1::cmdMessage_Click() { AutoInsertMessage(); }

void Form1::cmdPreview_Click() { PreviewMessage(); }

void Form1::cmdCopy_Click() { Clipboard::SetText(OutgoingText()); }

void Form1::cmdPaste_Click(int Index) {
  // Focus moves to the browser first, so the keystrokes land in the page rather than in this
  // window.
  WebBrowser1->SetFocus();
  QString text;
  switch (Index) {
  case 0:
    text = txtSubject->Text();
    break;
  case 1:
    text = txtUsername->Text();
    break;
  case 2:
    text = txtPassword->Text();
    break;
  case 3:
    text = OutgoingText();
    break;
  default:
    return;
  }
  Keyboard::SendKeys(text);
}

void Form1::AutoInsertMessage() {
  const short form = FindMessageForm();
  // The field is only searched inside a found form; -1 marks either one as missing.
  const short field = form >= 0 ? FindMessageField(form) : short(-1);
  if (form >= 0 && field >= 0) {
    const QString message = OutgoingText();
    const bool ok = WebForms::SetFormFieldValue(WebBrowser1->Document(), form, field, message);
    // The auto-watch looks for what was tried, whether or not the page took it.
    strInsertedMessage = message;
    // A count of 4 lets the next four completed downloads be searched for the message.
    intAutoWatch = 4;
    if (ok)
      return;
  }
  // This is reached when no form or field was found, or when the page refused the value.
  MsgBox(QStringLiteral("Could not auto-insert your message.  Try pasting instead."), vbOKOnly,
         QStringLiteral("Auto-Insert Error"));
}

void Form1::PreviewMessage() {
  MsgBox(OutgoingText(), vbOKOnly, QStringLiteral("message preview"));
}
