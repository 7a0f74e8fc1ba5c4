#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "platform/MsgBox.h"
#include "support/Fixtures.h"
#include "support/LocalHttpServer.h"
#include "support/UnderX.h"

namespace {
QString Lines(int count, const QString &line) {
  QString text;
  for (int i = 1; i <= count; ++i)
    text += QStringLiteral("%1 %2\r\n").arg(i).arg(line);
  return text;
}

// What the shown box offers the user, read when it first shows, or under a window manager once
// it is framed and active; the box is then answered by a click on its OK button.
struct Shown {
  QRect screen, frame, ok;
  QSize size, shownSize; // the box's size when read, and as it first showed
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int textHeight = 0; // what the text needs at the width it is laid out
  int textReach = 0;  // how much of it can be brought into view
  bool scrolls = false;
};

bool Framed(const QWidget &window) { return window.frameGeometry() != window.geometry(); }

Shown ShowAndAnswer(const QString &prompt, int style, const QString &title, int *answer,
                    bool framed = false) {
  Shown shown;
  *answer = AnswerShownBox(
      [&](QMessageBox &box) {
        shown.shownSize = box.size();
        if (framed)
          EXPECT_TRUE(WaitUntil([&] { return Framed(box) && box.isActiveWindow(); }));
        shown.screen = box.screen()->availableGeometry();
        shown.frame = box.frameGeometry();
        shown.size = box.size();
        QAbstractButton *ok = box.button(QMessageBox::Ok);
        shown.ok = QRect(ok->mapToGlobal(QPoint()), ok->size());
        shown.title = box.windowTitle();
        shown.icon = box.icon();
        const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        shown.text = label->text();
        shown.textHeight =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        shown.textReach = label->height();
        for (QWidget *w = label->parentWidget(); w != &box; w = w->parentWidget())
          if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            shown.scrolls = true;
            shown.textReach = qMin(label->height(), area->viewport()->height() +
                                                        area->verticalScrollBar()->maximum());
          }
      },
      prompt, style, title);
  return shown;
}
} // namespace

// A box fits on the screen with its OK button, however long its text; a text too long for the
// screen scrolls, one that fits does not.
TEST(MsgBoxFitTest, TheBoxFitsOnTheScreenAndAllItsTextCanBeRead) {
  const struct {
    const char *name;
    QString text;
    bool scrolls;
  } cases[] = {
      {"a short text", QStringLiteral("Could not auto-insert your message."), false},
      {"hundreds of short lines", Lines(400, QStringLiteral("a line")), true},
      {"hundreds of long lines",
       Lines(300, QStringLiteral("http://example.com/forum/thread?id=42 ").repeated(6)), true},
      {"one line wider than the screen", QStringLiteral("x").repeated(300), true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    int answer = 0;
    const Shown shown = ShowAndAnswer(c.text, vbOKCancel | vbInformation,
                                      QStringLiteral("message preview"), &answer);
    EXPECT_EQ(answer, vbOK);
    EXPECT_TRUE(shown.screen.contains(shown.frame)) << shown.frame.height();
    EXPECT_TRUE(shown.screen.contains(shown.ok));
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.title, "message preview");
    EXPECT_EQ(shown.icon, QMessageBox::Information);
    EXPECT_EQ(shown.scrolls, c.scrolls);
    EXPECT_GE(shown.textReach, shown.textHeight) << "text out of reach";
  }
}

// The window manager frames a box only once it is on the screen. A long box fits with its frame,
// shown as the program's first window or beside one that is framed already; beside one, it fits
// before it is framed and keeps its size once on the screen.
TEST(DISABLED_UnderOpenbox, ALongBoxFitsOnTheScreenWithItsFrame) {
  for (bool beside : {false, true}) {
    SCOPED_TRACE(beside ? "beside a framed window" : "as the first window");
    QWidget other;
    if (beside) {
      other.show();
      ASSERT_TRUE(WaitUntil([&] { return Framed(other); }));
    }
    int answer = 0;
    const Shown shown = ShowAndAnswer(Lines(80, QStringLiteral("a line of the preview")), vbOKOnly,
                                      QStringLiteral("message preview"), &answer, true);
    EXPECT_EQ(answer, vbOK);
    EXPECT_TRUE(shown.screen.contains(shown.frame))
        << shown.frame.height() << " px high from " << shown.frame.top();
    EXPECT_TRUE(shown.screen.contains(shown.ok));
    EXPECT_TRUE(shown.scrolls);
    EXPECT_GE(shown.textReach, shown.textHeight) << "text out of reach";
    if (beside)
      EXPECT_EQ(shown.shownSize, shown.size);
  }
}

TEST(MsgBoxFitTest, ALongBoxFitsOnTheScreenWithTheFrameOfAWindowManager) {
  QByteArray output;
  EXPECT_EQ(RunUnderX("DISABLED_UnderOpenbox.*", &output, WindowManager::Openbox), 0)
      << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
}
