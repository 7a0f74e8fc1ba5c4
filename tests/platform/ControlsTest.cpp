#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "platform/CommonControls.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/MsgBox.h"
#include "support/Fixtures.h"
#include "support/LocalHttpServer.h"
#include "support/QtPrinters.h"
#include "support/UnderX.h"

namespace {
class Window : public Form {
public:
  Window() { SetClientSize(6000, 4000); }
  int loads = 0;
  int unloads = 0;
  int cancel = 0;

protected:
  void Form_Load() override { ++loads; }
  void Form_Unload(int &Cancel) override {
    ++unloads;
    Cancel = cancel;
  }
};
} // namespace

TEST(ControlsTest, GeometryIsKeptInTwips) {
  QWidget container;
  TextBox box(&container);
  box.Move(60, 240, 1695.5f, 315);
  EXPECT_FLOAT_EQ(box.Width(), 1695.5f);
  EXPECT_EQ(box.geometry(), QRect(4, 16, 113, 21));
  box.SetHeight(std::abs(1465.0f - 1500 - 200));
  EXPECT_FLOAT_EQ(box.Height(), 235);
}

TEST(ControlsTest, TextBoxChangeComesOnlyWhenTheTextChanges) {
  QWidget container;
  TextBox box(&container);
  QSignalSpy changes(&box, &TextBox::Change);
  box.SetText("a");
  box.SetText("a");
  box.SetText("");
  EXPECT_EQ(changes.count(), 2);

  int seen = 0;
  QObject::connect(&box, &TextBox::KeyPress, [&](int &KeyAscii) {
    seen = KeyAscii;
    if (KeyAscii == 'x')
      KeyAscii = 0;
  });
  QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(&box, &x);
  EXPECT_EQ(seen, 'x');
  EXPECT_EQ(box.Text(), "");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(&box, &enter);
  EXPECT_EQ(seen, 13);
}

TEST(ControlsTest, MultiLineTextGivesAndTakesCrLf) {
  QWidget container;
  MultiLineTextBox box(&container);
  QSignalSpy changes(&box, &MultiLineTextBox::Change);
  box.SetText("one\r\ntwo\r\n");
  EXPECT_EQ(box.Text(), "one\r\ntwo\r\n");
  box.SetText("one\r\ntwo\r\n");
  EXPECT_EQ(changes.count(), 1);

  // A no-break space is a character of the text, not a blank; a line separator is a break.
  box.SetText(QStringLiteral("10\u00a0km\u2028next\r\nend"));
  EXPECT_EQ(box.Text(), QStringLiteral("10\u00a0km\r\nnext\r\nend"));
}

// A shown, active window, as a user has it: the focus moves with Tab.
class ShownWindow : public QWidget {
public:
  ShownWindow() {
    resize(300, 300);
    show();
    activateWindow();
    if (!WaitUntil([this] { return QApplication::activeWindow() == this; }))
      ADD_FAILURE() << "the window never became active";
  }
  void tab() {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : this, &tab);
  }
};

// A shown list of the entries "a", "b" and "c".
class ShownList : public ShownWindow {
public:
  ShownList() {
    list.Move(0, 0, 3000, 1500);
    list.show();
    for (const char *item : {"a", "b", "c"})
      list.AddItem(item);
  }
  QPoint at(int row) { return list.visualItemRect(list.item(row)).center(); }
  ListBox list{this};
};

TEST(ControlsTest, FocusAloneChoosesNoListEntry) {
  ShownWindow window;
  TextBox before(&window);
  ListBox list(&window);
  list.Move(0, 600, 3000, 1500);
  before.show();
  list.show();
  for (const char *item : {"a", "b"})
    list.AddItem(item);
  QSignalSpy clicks(&list, &ListBox::Click);
  before.setFocus();
  ASSERT_TRUE(WaitUntil([&] { return before.hasFocus(); }));

  window.tab();
  ASSERT_TRUE(WaitUntil([&] { return list.hasFocus(); }));
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.Text(), "");
  EXPECT_EQ(clicks.count(), 0);

  // The window losing and regaining the activation chooses nothing either.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(WaitUntil([&] { return other.isActiveWindow(); }));
  window.activateWindow();
  ASSERT_TRUE(WaitUntil([&] { return list.hasFocus(); }));
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(clicks.count(), 0);

  // A key that moves the choice chooses.
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.ListIndex(), 0);
  EXPECT_EQ(clicks.count(), 1);
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.Text(), "b");
  EXPECT_EQ(clicks.count(), 2);
}

// What Click's handler reads is the entry just chosen, by a left click (also on the entry already
// chosen), a double-click or a key. Nothing takes the choice back: neither Ctrl, nor a press on the
// list's blank part (with any button, doubled, or dragged on over the entries).
TEST(ControlsTest, ClickSeesTheEntryChosen) {
  ShownList window;
  ListBox &list = window.list;
  QStringList clicks, doubleClicks;
  QObject::connect(&list, &ListBox::Click,
                   [&] { clicks << QString::number(list.ListIndex()) + list.Text(); });
  QObject::connect(&list, &ListBox::DblClick, [&] { doubleClicks << list.Text(); });

  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, window.at(1));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, window.at(2));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, window.at(2));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, window.at(2));
  QTest::keyClick(&list, Qt::Key_Up);
  QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(clicks, QStringList({"1b", "2c", "2c", "2c", "1b"}));
  EXPECT_EQ(list.ListIndex(), 1);

  clicks.clear();
  QWidget *view = list.viewport();
  const QPoint blank(window.at(0).x(), view->height() - 4);
  ASSERT_EQ(list.itemAt(blank), nullptr);
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    QTest::mouseClick(view, button, {}, blank);
  QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, blank);
  QTest::mouseDClick(view, Qt::LeftButton, {}, blank);
  QTest::mouseRelease(view, Qt::LeftButton, {}, blank);
  QTest::mousePress(view, Qt::LeftButton, {}, blank);
  QTest::mouseMove(view, window.at(2));
  QTest::mouseRelease(view, Qt::LeftButton, {}, window.at(2));
  EXPECT_EQ(list.ListIndex(), 1);
  EXPECT_TRUE(list.hasFocus());
  // Only the left button raises Click on the entry chosen; arrow keys go on from it.
  for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton})
    QTest::mouseClick(view, button, {}, window.at(1));
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(clicks, QStringList({"1b", "2c"}));

  clicks.clear();
  DoubleClickEntry(list, 0);
  EXPECT_EQ(clicks, QStringList({"0a"}));
  EXPECT_EQ(doubleClicks, QStringList({"a"}));
}

// A Click handler may rearrange the list: the press counts as a click on the entry it hit, not on
// whatever entry stands in that place afterwards.
TEST(ControlsTest, AClickHandlerMayRearrangeTheList) {
  ShownList window;
  ListBox &list = window.list;
  list.SetListIndex(0);
  QStringList clicks;
  // Moves the entry chosen to the top, as a list of the most recent does.
  QObject::connect(&list, &ListBox::Click, [&] {
    clicks << list.Text();
    const int chosen = list.ListIndex();
    if (chosen <= 0)
      return;
    const QSignalBlocker quiet(list.selectionModel());
    list.insertItem(0, list.takeItem(chosen));
    list.setCurrentRow(0);
  });
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, window.at(2));
  EXPECT_EQ(clicks, QStringList({"c"}));
  EXPECT_EQ(list.Items(), QStringList({"c", "a", "b"}));
}

// In a box without the focus a text set from code shows from its start, however long. In the box
// the user is typing in the cursor goes to the end of the new text, whether it replaces the old
// one or extends it, so that what is typed next follows the whole text.
TEST(ControlsTest, ATextSetFromCodeShowsItsStartOrTakesTheCursorToItsEnd) {
  const QString typed = "127.0.0.1:8080/a.html";
  const QString address = "http://127.0.0.1:8080/a.html";
  const QString subject = "The start of a subject far longer than its box " + QString(200, 'x');
  // Where the keys go when the text is set: nowhere in the window, to the box, or to the box or
  // another box of the window once the user comes back to it from another window.
  enum Keys { Elsewhere, Box, BoxOnceBack, OtherBoxOnceBack };
  const struct {
    const char *name;
    Keys keys;
    QString before;
    bool home; // the user took the cursor to the start of what was typed
    QString set;
  } cases[] = {
      {"replaced, no focus", Elsewhere, typed, false, address},
      {"extended, no focus", Elsewhere, subject, false, subject + " and more"},
      {"long, no focus", Elsewhere, "", false, subject},
      {"replaced, focus", Box, typed, false, address},
      {"extended, focus", Box, subject, true, subject + " and more"},
      {"shortened, focus", Box, subject, false, "short"},
      {"replaced, window inactive", BoxOnceBack, typed, false, address},
      {"long, window inactive", BoxOnceBack, subject, true, subject + " and more"},
      {"replaced, window inactive, focus in another box", OtherBoxOnceBack, typed, false, address},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ShownWindow window;
    TextBox box(&window), other(&window);
    box.Move(0, 0, 1500, 300);
    other.Move(0, 600, 1500, 300);
    box.show();
    other.show();
    const auto cursorLeft = [&] {
      return box.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    };
    if (c.keys == Elsewhere) {
      box.SetText(c.before);
    } else {
      QTest::mouseClick(&box, Qt::LeftButton);
      ASSERT_TRUE(box.hasFocus());
      QTest::keyClicks(&box, c.before);
      if (c.home)
        QTest::keyClick(&box, Qt::Key_Home);
      if (c.keys == OtherBoxOnceBack)
        QTest::mouseClick(&other, Qt::LeftButton);
    }
    std::optional<ShownWindow> elsewhere;
    if (c.keys == BoxOnceBack || c.keys == OtherBoxOnceBack) {
      elsewhere.emplace();
      ASSERT_FALSE(window.isActiveWindow());
      ASSERT_FALSE(box.hasFocus());
    }
    box.SetText(c.set);
    EXPECT_EQ(box.Text(), c.set);
    if (elsewhere) {
      window.activateWindow();
      ASSERT_TRUE(WaitUntil([&] { return window.isActiveWindow(); }));
    }
    if (c.keys == Elsewhere || c.keys == OtherBoxOnceBack) {
      EXPECT_EQ(box.cursorPosition(), 0);
      EXPECT_LT(cursorLeft(), 10);
      continue;
    }
    ASSERT_TRUE(box.hasFocus());
    EXPECT_EQ(box.cursorPosition(), c.set.size());
    if (c.set.size() > 100)
      EXPECT_GT(cursorLeft(), box.width() / 2);
    QTest::keyClicks(&box, "Z");
    EXPECT_EQ(box.Text(), c.set + "Z");
  }
}

// Each case: what the box holds, the part selected (start, length; a length of 0 is the cursor),
// what comes in, what the box then holds.
struct PasteCase {
  QString text;
  int start, length;
  QString pasted, expected;
};

// The field a user types into: the box itself, or the text field of a format box.
QLineEdit &field(TextBox &box) { return box; }
QLineEdit &field(ComboBox &box) { return *box.lineEdit(); }

template <class Box> void expectFirstLineTaken(QWidget &window, WayIn way, const PasteCase &c) {
  Box box(&window);
  box.SetText(c.text);
  box.show();
  QLineEdit &edit = field(box);
  edit.setFocus();
  ASSERT_TRUE(WaitUntil([&] { return edit.hasFocus(); }));
  edit.setSelection(c.start, c.length);
  if (c.length == 0)
    edit.setCursorPosition(c.start);
  QSignalSpy changes(&box, &Box::Change);
  PasteInto(edit, way, c.pasted);
  EXPECT_EQ(box.Text(), c.expected);
  // The cursor stands after what was kept of the paste.
  const QString kept = c.pasted.section(QRegularExpression("[\r\n]"), 0, 0);
  EXPECT_EQ(edit.cursorPosition(), c.start + kept.size());
  EXPECT_EQ(changes.count(), c.expected == c.text ? 0 : 1);
}

TEST(ControlsTest, ALineBoxTakesTheFirstLineOfWhatComesIn) {
  const PasteCase cases[] = {
      {"", 0, 0, "bob\r\n", "bob"},
      {"", 0, 0, "bob\n", "bob"},
      {"", 0, 0, "bob\rsecond", "bob"},
      {"abcd", 2, 0, "one\r\ntwo", "abonecd"},
      {"bob", 3, 0, "\r\n", "bob"},
      {"", 0, 0, "\r\nafter", ""},
      {"Monday", 0, 0, "Meeting at noon\nRoom 5", "Meeting at noonMonday"},
      {"alice", 0, 0, "ann\nx", "annalice"},
      {"bar", 0, 3, "foo\nbar", "foo"},
      {"abc", 1, 1, "x\nb", "axc"},
      {"ab", 0, 0, "ab\n", "abab"},
      {"one line", 3, 0, " more", "one more line"},
      {"html", 0, 4, "ubb\nzzz", "ubb"},
  };
  ShownWindow window;
  for (const WayIn way : {WayIn::CtrlV, WayIn::ShiftInsert, WayIn::ContextMenu, WayIn::InputMethod})
    for (const PasteCase &c : cases) {
      SCOPED_TRACE(testing::Message() << "way " << int(way) << ", " << qPrintable(c.pasted));
      expectFirstLineTaken<TextBox>(window, way, c);
      SCOPED_TRACE("format box");
      expectFirstLineTaken<ComboBox>(window, way, c);
    }
}

// Where the desktop has a selection, the middle button and Ctrl+Shift+Insert paste its first
// line, Ctrl+V and Shift+Insert the clipboard's, in a text box and in a format box alike.
template <class Box>
void expectPasteFrom(QWidget &window, const std::function<void(QLineEdit &)> &paste,
                     const QString &expected) {
  QGuiApplication::clipboard()->setText("clip\nboard", QClipboard::Clipboard);
  QGuiApplication::clipboard()->setText("sel\nection", QClipboard::Selection);
  Box box(&window);
  box.show();
  QLineEdit &edit = field(box);
  edit.setFocus();
  ASSERT_TRUE(WaitUntil([&] { return edit.hasFocus(); }));
  paste(edit);
  EXPECT_EQ(box.Text(), expected);
}

TEST(DISABLED_UnderX, TheSelectionPastesItsFirstLine) {
  ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
  const auto keys = [](Qt::KeyboardModifiers modifiers, Qt::Key key) {
    return [=](QLineEdit &edit) { QTest::keyClick(&edit, key, modifiers); };
  };
  const struct {
    const char *way;
    std::function<void(QLineEdit &)> paste;
    QString expected;
  } cases[] = {
      {"Ctrl+Shift+Insert", keys(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Insert), "sel"},
      {"middle button",
       [](QLineEdit &edit) {
         QTest::mouseClick(&edit, Qt::MiddleButton, {}, QPoint(2, edit.height() / 2));
       },
       "sel"},
      {"Shift+Insert", keys(Qt::ShiftModifier, Qt::Key_Insert), "clip"},
      {"Ctrl+V", keys(Qt::ControlModifier, Qt::Key_V), "clip"},
  };
  ShownWindow window;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.way);
    expectPasteFrom<TextBox>(window, c.paste, c.expected);
    SCOPED_TRACE("format box");
    expectPasteFrom<ComboBox>(window, c.paste, c.expected);
  }
}

TEST(ControlsTest, TheSelectionPastesItsFirstLine) {
  QByteArray output;
  EXPECT_EQ(RunUnderX("DISABLED_UnderX.TheSelectionPastesItsFirstLine", &output), 0)
      << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
}

TEST(ControlsTest, ALineBoxTakesTheFirstLineOfADropAndOfTextFromCode) {
  ShownWindow window;
  TextBox box(&window);
  box.Move(0, 0, 3000, 300);
  box.show();
  box.SetText("old subject");
  box.SetText("line1\r\nline2 subject");
  EXPECT_EQ(box.Text(), "line1");

  QMimeData dragged;
  dragged.setText("dropped\nsecond");
  const QPoint end(box.width() - 2, box.height() / 2);
  QDragEnterEvent enter(end, Qt::CopyAction, &dragged, Qt::LeftButton, {});
  QApplication::sendEvent(&box, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(end, Qt::CopyAction, &dragged, Qt::LeftButton, {});
  QApplication::sendEvent(&box, &drop);
  EXPECT_EQ(box.Text(), "line1dropped");
  EXPECT_TRUE(drop.isAccepted());

  // And in a format box's text field.
  ComboBox combo(&window);
  combo.Move(0, 400, 3000, 300);
  combo.show();
  QLineEdit *edit = combo.lineEdit();
  const QPoint start(2, edit->height() / 2);
  QDragEnterEvent enterCombo(start, Qt::CopyAction, &dragged, Qt::LeftButton, {});
  QApplication::sendEvent(edit, &enterCombo);
  ASSERT_TRUE(enterCombo.isAccepted());
  QDropEvent dropCombo(start, Qt::CopyAction, &dragged, Qt::LeftButton, {});
  QApplication::sendEvent(edit, &dropCombo);
  EXPECT_EQ(combo.Text(), "dropped");

  // The same holds in a password box.
  TextBox password(&window);
  password.SetPasswordChar("*");
  password.SetText("secret\r\n");
  EXPECT_EQ(password.Text(), "secret");
  password.SetText("a\nb");
  EXPECT_EQ(password.Text(), "a");
}

// A paste is undone by itself, with or without a line break in it.
TEST(ControlsTest, UndoTakesBackAPasteAlone) {
  ShownWindow window;
  for (const QString pasted : {"x\ny", "x"}) {
    TextBox box(&window);
    box.show();
    box.setFocus();
    ASSERT_TRUE(WaitUntil([&] { return box.hasFocus(); }));
    QTest::keyClicks(&box, "abc");
    PasteInto(box, WayIn::CtrlV, pasted);
    QTest::keyClicks(&box, "d");
    EXPECT_EQ(box.Text(), "abcxd");
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "abcx") << qPrintable(pasted);
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "abc") << qPrintable(pasted);
  }
}

TEST(ControlsTest, APasswordBoxShowsItsMask) {
  ShownWindow window;
  TextBox box(&window);
  box.SetPasswordChar("*");
  box.show();
  box.setFocus();
  ASSERT_TRUE(WaitUntil([&] { return box.hasFocus(); }));
  QTest::keyClicks(&box, "pw1");
  EXPECT_EQ(box.Text(), "pw1");
  EXPECT_EQ(box.displayText(), "***");
  box.SetPasswordChar("");
  EXPECT_EQ(box.displayText(), "pw1");
}

// Tab and Shift+Tab move the focus on and type nothing; Shift+Enter is a line break like Enter.
TEST(ControlsTest, MultiLineBoxKeys) {
  ShownWindow window;
  MultiLineTextBox box(&window);
  TextBox next(&window);
  box.Move(0, 0, 3000, 1500);
  next.Move(0, 1600, 3000, 300);
  box.show();
  next.show();
  box.setFocus();
  ASSERT_TRUE(WaitUntil([&] { return box.hasFocus(); }));
  QTest::keyClicks(&box, "a");
  QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(&box, "b");
  QTest::keyClick(&box, Qt::Key_Return);
  QTest::keyClicks(&box, "c");
  QTest::keyClick(&box, Qt::Key_Tab);
  EXPECT_TRUE(next.hasFocus());
  QTest::keyClick(&next, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_TRUE(box.hasFocus());
  EXPECT_EQ(box.Text(), "a\r\nb\r\nc");
}

TEST(ControlsTest, TextBoxesKeepEveryCharacterTheyAreGiven) {
  QWidget container;
  TextBox line(&container);
  ComboBox combo(&container);
  MultiLineTextBox multi(&container);
  container.show();
  const QString longText = QString(100000, 'x') + "end";
  QString stored;
  QObject::connect(&line, &TextBox::Change, [&] { stored = line.Text(); });
  line.SetText(longText);
  EXPECT_EQ(line.Text(), longText);
  EXPECT_EQ(stored, longText);
  combo.SetText(longText);
  EXPECT_EQ(combo.Text(), longText);
  // One long line, as a stored message may be, among short ones.
  const QString lines = "short line\r\n" + longText + "\r\n";
  multi.SetText(lines);
  QApplication::processEvents();
  EXPECT_EQ(multi.Text(), lines);
}

TEST(ControlsTest, ListBoxSelection) {
  QWidget container;
  ListBox list(&container);
  QSignalSpy clicks(&list, &ListBox::Click);
  for (const char *item : {"a", "b", "c"})
    list.AddItem(item);
  EXPECT_EQ(list.ListIndex(), -1);
  list.SetListIndex(1);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(list.Text(), "b");
  list.RemoveItem(1);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.Items(), QStringList({"a", "c"}));
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(list.List(5), "");
}

TEST(ControlsTest, ComboBoxTypedTextSelectsNoItem) {
  QWidget container;
  ComboBox combo(&container);
  QSignalSpy clicks(&combo, &ComboBox::Click);
  combo.AddItem("text");
  combo.AddItem("html");
  combo.SetListIndex(1);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(combo.Text(), "html");
  EXPECT_EQ(combo.ListIndex(), 1);

  combo.lineEdit()->selectAll();
  QKeyEvent u(QEvent::KeyPress, Qt::Key_U, Qt::NoModifier, "u");
  QApplication::sendEvent(combo.lineEdit(), &u);
  EXPECT_EQ(combo.Text(), "u");
  EXPECT_EQ(combo.ListIndex(), -1);

  combo.SetListIndex(-1);
  EXPECT_EQ(combo.Text(), "");
  EXPECT_EQ(combo.ListIndex(), -1);
}

// What the user types stays as typed when the field is left: nothing completes it, and an item
// that differs only in letter case does not take its place.
TEST(ControlsTest, ComboBoxKeepsWhatWasTyped) {
  ShownWindow window;
  ComboBox combo(&window);
  TextBox next(&window);
  next.Move(0, 600, 2000, 300);
  for (const char *item : {"text", "html"})
    combo.AddItem(item);
  combo.show();
  next.show();
  for (const char *typed : {"HTML", "h", "Text"})
    for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Tab}) {
      combo.setFocus();
      ASSERT_TRUE(WaitUntil([&] { return combo.hasFocus(); }));
      combo.lineEdit()->selectAll();
      QTest::keyClicks(combo.lineEdit(), typed);
      QTest::keyClick(combo.lineEdit(), leave);
      EXPECT_EQ(combo.Text(), typed);
      EXPECT_EQ(combo.ListIndex(), -1) << typed;
    }
  EXPECT_TRUE(next.hasFocus());
}

TEST(ControlsTest, CheckBoxValueFromCodeRaisesClick) {
  QWidget container;
  CheckBox check(&container);
  QSignalSpy clicks(&check, &CheckBox::Click);
  check.SetValue(1);
  check.SetValue(1);
  EXPECT_EQ(check.Value(), 1);
  check.SetValue(2);
  EXPECT_EQ(check.Value(), 2);
  EXPECT_EQ(clicks.count(), 2);
}

TEST(ControlsTest, ClicksNeverGreyACheckBox) {
  ShownWindow window;
  CheckBox check(&window);
  check.SetCaption("Show at Startup");
  check.Move(0, 0, 2000, 300);
  check.show();
  check.SetValue(2);
  QList<int> values;
  for (int i = 0; i < 4; ++i) {
    QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(5, check.height() / 2));
    values << check.Value();
  }
  EXPECT_EQ(values, QList<int>({1, 0, 1, 0}));
}

// The real box, answered by the test as soon as it shows: the text is shown as it is written.
TEST(MsgBoxTest, ShowsItsTextAsPlainText) {
  const QString prompt = QStringLiteral("I <b>love</b> it\r\n<a href='http://x'>x</a>\r\n\r\n");
  QString shown;
  Qt::TextFormat format = Qt::AutoText;
  EXPECT_EQ(AnswerShownBox(
                [&](QMessageBox &box) {
                  const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                  shown = label ? label->text() : QString();
                  format = label ? label->textFormat() : Qt::AutoText;
                },
                prompt),
            vbOK);
  EXPECT_EQ(shown, prompt);
  EXPECT_EQ(format, Qt::PlainText);
}

TEST(ControlsTest, TabStripSelectionFromCodeRaisesClick) {
  QWidget container;
  TabStrip strip(&container);
  strip.AddTab("Show All", "all");
  strip.AddTab("New Replies ", "replies");
  QSignalSpy clicks(&strip, &TabStrip::Click);
  EXPECT_EQ(strip.SelectedIndex(), 1);
  strip.SelectTab(2);
  EXPECT_EQ(strip.SelectedCaption(), "New Replies ");
  EXPECT_EQ(strip.TabKey(2), "replies");
  strip.SelectTab(2);
  EXPECT_EQ(clicks.count(), 2);
}

TEST(ControlsTest, StatusBarPanels) {
  QWidget window;
  StatusBar bar(&window);
  bar.AddPanel();
  bar.AddPanel();
  EXPECT_EQ(bar.PanelCount(), 3);
  bar.SetPanelWidth(1, 3735);
  bar.SetPanelWidth(2, 65);
  EXPECT_FLOAT_EQ(bar.PanelLeft(2), 3735);
  EXPECT_FLOAT_EQ(bar.PanelLeft(3), 3800);
  bar.SetPanelText(2, "Connecting");
  EXPECT_EQ(bar.PanelText(2), "Connecting");
  bar.SetPanelText(4, "nowhere");
  EXPECT_EQ(bar.PanelText(4), "");
}

TEST(FormsTest, AWindowIsLoadedOnceAndUnloadedByItsCloseBox) {
  Window &w = Forms::Load<Window>();
  EXPECT_EQ(w.loads, 1);
  Window &again = Forms::Show<Window>();
  EXPECT_EQ(&again, &w);
  EXPECT_EQ(w.loads, 1);

  w.cancel = 1;
  EXPECT_FALSE(w.close());
  EXPECT_EQ(Forms::Loaded<Window>(), &w);

  w.cancel = 0;
  EXPECT_TRUE(w.close());
  EXPECT_EQ(Forms::Loaded<Window>(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  Window &fresh = Forms::Load<Window>();
  EXPECT_EQ(fresh.loads, 1);
  Forms::Unload<Window>();
  EXPECT_EQ(Forms::Loaded<Window>(), nullptr);
}

TEST(FormsTest, OuterSizeInTwipsReadsBackWhatWasSet) {
  Window &w = Forms::Load<Window>();
  w.SetWidth(7000);
  w.SetHeight(5000);
  EXPECT_FLOAT_EQ(w.Width(), 7000);
  EXPECT_FLOAT_EQ(w.Height(), 5000);
  w.resize(600, 400);
  EXPECT_FLOAT_EQ(w.Width(), 600 * 15);
  Forms::Unload<Window>();
}
