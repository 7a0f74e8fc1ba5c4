/*
 * Gives the library's commands: saving appends the composer's message and subject to messages.txt
 * in the data folder and reports the outcome in status panel 1; loading opens Form3.
 */
#include "common/SavedMessages.h"
#include "main/Form1.h"
#include "main/Form3.h"
#include "platform/DataFolder.h"

void Form1::connectLibrary() {
  connect(cmdSave, &CommandButton::Click, this, &Form1::cmdSave_Click);
  connect(cmdLoad, &CommandButton::Click, this, &Form1::cmdLoad_Click);
}

void Form1::cmdSave_Click() { SaveMessage(); }

void Form1::cmdLoad_Click() { Form3::Open(); }

void Form1::SaveMessage() {
  const bool saved = SavedMessages::Save(DataFolder::File(QStringLiteral("messages.txt")),
                                         txtMessage->Text(), txtSubject->Text());
  StatusBar1->SetPanelText(1, saved ? QStringLiteral("MESSAGE SAVED")
                                    : QStringLiteral("MESSAGE NOT SAVED"));
}
