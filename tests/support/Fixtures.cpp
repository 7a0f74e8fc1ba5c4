/*
 * Test helpers that build HTML pages, read combo boxes, make a folder path that cannot be created,
 * and drive list boxes, line boxes and message boxes with simulated input. List clicks land on the
 * viewport at the centre of the entry's visual rectangle. PasteInto puts the text on the clipboard
 * for every way, though the input-method way commits it directly. NextBox polls for the next modal
 * message box from a zero-interval timer, so it must exist before the call that shows the box and
 * live until that call returns; AnswerShownBox pairs them in that order.
 */
#include "Fixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/Controls.h"
#include "support/LocalHttpServer.h"

QByteArray Page(const QByteArray &title, const QByteArray &body) {
  return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body>" + body +
         "</body></html>";
}

QStringList ComboItems(const ComboBox &box) {
  QStringList items;
  for (int i = 0; i < box.ListCount(); ++i)
    items << box.List(i);
  return items;
}

QString UnmakeableFolder(const QTemporaryDir &dir) {
  QFile blocker(dir.filePath("file"));
  blocker.open(QIODevice::WriteOnly);
  blocker.close();
  return dir.filePath("file/folder");
}

namespace {
// The centre is in viewport coordinates, which is where QTest mouse events sent to viewport() take
// their positions.
QPoint entryCentre(ListBox &list, int row) { return list.visualItemRect(list.item(row)).center(); }
} // namespace

void ClickEntry(ListBox &list, int row) {
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, entryCentre(list, row));
}

void DoubleClickEntry(ListBox &list, int row) {
  const QPoint at = entryCentre(list, row);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  // Without the first click, the list would get a double-click press with no earlier press and
  // release on the same entry.
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void PasteInto(QLineEdit &box, WayIn way, const QString &text) {
  QGuiApplication::clipboard()->setText(text);
  switch (way) {
  case WayIn::CtrlV:
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    break;
  case WayIn::ShiftInsert:
    QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
    break;
  case WayIn::ContextMenu: {
    // sendEvent returns with the menu still open, so it is then found as the active popup.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&box, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction *paste = nullptr;
    // Mnemonic ampersands are removed before matching, so "&Paste" and labels followed by shortcut
    // text both match; the last matching action wins.
    for (QAction *action : menu->actions())
      if (action->text().remove('&').startsWith("Paste"))
        paste = action;
    ASSERT_NE(paste, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    // Waiting for the popup to close makes sure the paste action has run before the caller checks
    // the box.
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    break;
  }
  case WayIn::InputMethod: {
    // The text arrives as an input-method commit, without key events or the clipboard.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(&box, &event);
    break;
  }
  }
}

NextBox::NextBox(std::function<void(QMessageBox &)> look) {
  // With interval 0 the timer fires on every pass of any event loop, including the box's modal
  // loop; ticks while no message box is active do nothing.
  QObject::connect(&timer_, &QTimer::timeout, [this, look] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
      return;
    // Stopping before look runs keeps a later tick, from a loop look might spin, from handling the
    // same box again.
    timer_.stop();
    look(*box);
    // If look has already closed the box, no OK click is sent.
    if (box->isVisible())
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    answered_ = true;
  });
  timer_.start(0);
}

int AnswerShownBox(const std::function<void(QMessageBox &)> &look, const QString &prompt,
                   int buttons, const QString &title) {
  // The timer only fires once MsgBox's modal loop processes events, so NextBox has to be in place
  // first; it is destroyed after MsgBox returns.
  const NextBox next(look);
  return MsgBox(prompt, buttons, title);
}
