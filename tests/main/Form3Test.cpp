/*
 * Covers saving messages to messages.txt from the main window and the Saved Messages window,
 * Form3, which Load opens. Each record is one line of message|subject, with line breaks stored as
 * [br], and [pipe] in a record reads back as a pipe. Clicking an entry previews it in the window,
 * double-clicking copies it into the composer, and Delete rewrites the file. The window reads the
 * file once when it opens and is reused until closed; Forms::Loaded returns it, or null when none
 * is open.
 */
#include <QDir>
#include <QFile>

#include "common/Settings.h"
#include "main/Form3.h"
#include "support/Fixtures.h"
#include "support/MainWindow.h"

// The saved-message library: Save and Load on the main window, and the Saved Messages window.
class Form3Test : public MainWindowTest {
protected:
  void TearDown() override {
    Forms::Unload<Form3>();
    MainWindowTest::TearDown();
  }

  void save(const QString &message, const QString &subject) {
    form().txtMessage->SetText(message);
    form().txtSubject->SetText(subject);
    form().cmdSave->click();
    // Every successful save reports MESSAGE SAVED in the second status panel.
    EXPECT_EQ(form().StatusBar1->PanelText(1), "MESSAGE SAVED");
  }
  Form3 *open() {
    form().cmdLoad->click();
    // Null when Load opened no window, as when messages.txt is missing.
    return Forms::Loaded<Form3>();
  }
  // The list is clicked as the user does.
  void select(Form3 &w, int index) { ClickEntry(*w.List1, index); }
  void doubleClick(Form3 &w, int index) { DoubleClickEntry(*w.List1, index); }
  // The prompts of the recorded message boxes, in the order they came.
  QStringList prompts() const {
    QStringList p;
    for (const auto &b : boxes.boxes)
      p << b.prompt;
    return p;
  }
};

TEST_F(Form3Test, ATwoLineMessageGoesIntoTheLibraryAndBackIntoTheComposer) {
  load();
  save("first\r\nsecond", "subj");
  // The CRLF inside the message becomes [br], and the record ends with CRLF.
  EXPECT_EQ(readData("messages.txt"), "first[br]second|subj\r\n");

  Form3 *w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Visible());
  EXPECT_EQ(w->Caption(), "load a saved message");
  EXPECT_EQ(w->List1->Items(), QStringList{"first[br]second|subj"});

  select(*w, 0);
  EXPECT_EQ(w->Text1->Text(), "first\r\nsecond");
  EXPECT_EQ(w->txtSubject->Text(), "subj");

  form().txtMessage->SetText("other");
  form().txtSubject->SetText("other subject");
  doubleClick(*w, 0);
  EXPECT_EQ(form().txtMessage->Text(), "first\r\nsecond");
  EXPECT_EQ(form().txtSubject->Text(), "subj");
  EXPECT_EQ(Settings::Get("data", "lastSubject", ""), "subj");
  EXPECT_TRUE(w->Visible());
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(Form3Test, EntriesShowTheirMessageAndSubject) {
  load();
  // Record 0 is empty, record 1 uses an upper-case [BR], record 2 has a third field that is
  // ignored, and record 3 has no subject.
  writeData("messages.txt", "\r\nx[BR]y|s1\r\na|b|c\r\nalone\r\n|empty message\r\n"
                            "pipe [pipe] in message|and [pipe] in subject\r\n");
  Form3 *w = open();
  ASSERT_NE(w, nullptr);

  const struct {
    int index;
    const char *message, *subject;
  } cases[] = {
      {1, "x\r\ny", "s1"},
      {2, "a", "b"},
      {3, "alone", "b"}, // no subject: the box keeps what it showed
      {5, "pipe | in message", "and | in subject"},
      {0, "pipe | in message", "and | in subject"}, // an empty entry changes nothing
      {4, "", "empty message"},
  };
  for (const auto &c : cases) {
    select(*w, c.index);
    EXPECT_EQ(w->Text1->Text(), QString(c.message)) << c.index;
    EXPECT_EQ(w->txtSubject->Text(), QString(c.subject)) << c.index;
  }

  doubleClick(*w, 5);
  EXPECT_EQ(form().txtMessage->Text(), "pipe | in message");
  EXPECT_EQ(form().txtSubject->Text(), "and | in subject");

  // A blank message is never inserted.
  for (int blank : {0, 4}) {
    form().txtMessage->SetText("kept");
    form().txtSubject->SetText("kept subject");
    doubleClick(*w, blank);
    EXPECT_EQ(form().txtMessage->Text(), "kept");
    EXPECT_EQ(form().txtSubject->Text(), "kept subject");
  }
  // Each blank double-click shows one box and leaves the composer untouched.
  EXPECT_EQ(prompts(),
            QStringList({"cannot insert a blank message", "cannot insert a blank message"}));
}

TEST_F(Form3Test, DeleteRemovesEveryEqualRecordAndReadsTheFileAnew) {
  load();
  save("twice", "s");
  save("other", "s");
  save("twice", "s");
  Form3 *w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->List1->Items(), QStringList({"twice|s", "other|s", "twice|s"}));
  // Saved after the window read the file, so the list lacks it, yet Delete still keeps it because
  // Delete reads the file anew.
  save("saved while open", "s");

  select(*w, 2);
  w->Command1->click();
  // Every record equal to the chosen "twice|s" goes, not just the clicked one; the rewritten file
  // ends with an empty line that shows in the list, and the preview keeps the deleted text.
  EXPECT_EQ(readData("messages.txt"), "other|s\r\nsaved while open|s\r\n\r\n");
  EXPECT_EQ(w->List1->Items(), QStringList({"other|s", "saved while open|s", ""}));
  EXPECT_EQ(w->Text1->Text(), "twice");

  // With nothing selected the empty entries go; one empty line is left at the end.
  ASSERT_EQ(w->List1->ListIndex(), -1);
  w->Command1->click();
  EXPECT_EQ(readData("messages.txt"), "other|s\r\nsaved while open|s\r\n\r\n");
  save("next", "s");
  // The next save drops the empty line left at the end.
  EXPECT_EQ(readData("messages.txt"), "other|s\r\nsaved while open|s\r\nnext|s\r\n");
}

TEST_F(Form3Test, OneWindowReadOnceUntilItIsClosed) {
  load();
  Form3 *w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->List1->Items(), QStringList{""}); // the line start-up wrote
  save("new", "s");

  // A second Load returns the same window without rereading the file.
  EXPECT_EQ(open(), w);
  EXPECT_EQ(w->List1->Items(), QStringList{""});

  w->close();
  // Closing unloads the window, so the next Load builds a new one that reads the file.
  EXPECT_EQ(Forms::Loaded<Form3>(), nullptr);
  Form3 *again = open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->List1->Items(), QStringList{"new|s"});
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(Form3Test, WithoutTheFileEveryAttemptSaysSoAndOpensNoWindow) {
  load();
  // Without the file, Load refuses every time until a save creates it again.
  ASSERT_TRUE(QFile::remove(dataPath("messages.txt")));
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(open(), nullptr);
  const QString missing = "you must first save a message before you can load one";
  EXPECT_EQ(prompts(), QStringList({missing, missing}));

  save("m", "s");
  EXPECT_NE(open(), nullptr);
}

TEST_F(Form3Test, AMessageThatCannotBeSavedIsNotReportedSaved) {
  load();
  ASSERT_TRUE(QFile::remove(dataPath("messages.txt")));
  // A directory in place of messages.txt makes the write fail.
  ASSERT_TRUE(QDir(dataDir.path()).mkdir("messages.txt"));
  form().cmdSave->click();
  EXPECT_NE(form().StatusBar1->PanelText(1), "MESSAGE SAVED");
}
