/*
 * Drives Keyboard::SendKeys against a real window holding two line edits and a text box. SendKeys
 * returns before any key arrives; each key then goes to whichever widget has focus at that moment.
 * Pending reports keys still under way, and EventQueue::Hold makes them wait. A Recorder logs
 * every key with its target; built with true it still lets keys reach the widgets, and built
 * plainly it keeps them.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/EventQueue.h"
#include "platform/Keyboard.h"
#include "support/LocalHttpServer.h"

namespace {
// A window of the program with two single-line boxes and a multi-line box, the first focused.
class KeyboardTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(&first);
    layout->addWidget(&second);
    layout->addWidget(&multi);
    window.show();
    window.activateWindow();
    // Focus is given only once the window is active, so the wait in focus() can be met.
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &window; }));
    focus(&first);
  }

  void focus(QWidget *widget) {
    widget->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == widget; }));
  }

  // True once no keys are Pending; false if WaitUntil gives up first.
  bool typed() {
    return WaitUntil([] { return !Keyboard::Pending(); });
  }

  QWidget window;
  QLineEdit first, second;
  QPlainTextEdit multi;
};

TEST_F(KeyboardTest, EveryCharacterIsTypedAsItselfAndEachLineBreakAsOneEnter) {
  const QString literal =
      QStringLiteral("+^%~(){}[]\"'\\ {lone [ \u00e9\u4e2d\U0001F600x\U0001F44D");
  Keyboard::Recorder recorder(true);
  Keyboard::SendKeys(literal);
  ASSERT_TRUE(typed());
  EXPECT_EQ(first.text(), literal);

  focus(&multi);
  // Each CRLF, lone CR and lone LF is one Enter: the box gets one newline per break and the
  // recorder one CR, so a\r\nb\rc\nd\r\n\r\ne records a\rb\rc\rd\r\re.
  Keyboard::SendKeys(QStringLiteral("a\r\nb\rc\nd\r\n\r\ne"));
  ASSERT_TRUE(typed());
  EXPECT_EQ(multi.toPlainText(), "a\nb\nc\nd\n\ne");
  EXPECT_EQ(recorder.Typed(), literal + "a\rb\rc\rd\r\re");
  // A character beyond the 16-bit range is one key.
  QStringList keys;
  for (const Keyboard::Recorder::Key &key : recorder.keys)
    keys << key.text;
  EXPECT_TRUE(keys.contains(QStringLiteral("\U0001F600")));
  EXPECT_EQ(second.text(), "");
}

// After the second character lands, focus moves to second, so keys three to six follow it.
TEST_F(KeyboardTest, EachKeyGoesWhereTheFocusIsWhenItArrives) {
  // The user clicks into the other box while the keys are on their way.
  QObject::connect(&first, &QLineEdit::textChanged, [&](const QString &text) {
    if (text.size() == 2)
      second.setFocus();
  });
  Keyboard::Recorder recorder(true);
  Keyboard::SendKeys("abcdef");
  EXPECT_TRUE(recorder.keys.isEmpty()) << "typed before the call returned";
  ASSERT_TRUE(typed());
  EXPECT_EQ(first.text(), "ab");
  EXPECT_EQ(second.text(), "cdef");
  ASSERT_EQ(recorder.keys.size(), 6);
  EXPECT_EQ(recorder.keys[1].target, &first);
  EXPECT_EQ(recorder.keys[2].target, &second);
}

TEST_F(KeyboardTest, KeysWaitWhileTheProgramsEventsAreHeld) {
  bool marker = false;
  {
    const EventQueue::Hold hold;
    Keyboard::SendKeys("held");
    // A queued call posted after SendKeys has run, yet the box is still empty: the keys wait
    // behind the hold, not just behind earlier events.
    QMetaObject::invokeMethod(
        qApp, [&] { marker = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(WaitUntil([&] { return marker; }));
    EXPECT_EQ(first.text(), "");
  }
  ASSERT_TRUE(typed());
  EXPECT_EQ(first.text(), "held");
}

TEST_F(KeyboardTest, KeysThatFindNoFocusedWidgetOfTheProgramAreDropped) {
  Keyboard::Recorder recorder(true);
  window.hide();
  ASSERT_TRUE(WaitUntil([] { return QApplication::focusWidget() == nullptr; }));
  Keyboard::SendKeys("lost");
  ASSERT_TRUE(typed());
  EXPECT_EQ(recorder.Typed(), "lost");
  EXPECT_EQ(recorder.keys[0].target, nullptr);
  EXPECT_EQ(first.text(), "");
}

// A plain Recorder logs each key with its target, first, while the box stays empty.
TEST_F(KeyboardTest, ARecorderThatDoesNotDeliverKeepsTheKeysFromEveryWidget) {
  Keyboard::Recorder recorder;
  Keyboard::SendKeys("secret\r\n");
  ASSERT_TRUE(typed());
  EXPECT_EQ(recorder.Typed(), "secret\r");
  EXPECT_EQ(recorder.keys[0].target, &first);
  EXPECT_EQ(first.text(), "");
}
} // namespace
