#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "platform/MsgBox.h"

class ComboBox;
class ListBox;
class QLineEdit;
class QMessageBox;

// A whole HTML page with a title and a body.
QByteArray Page(const QByteArray &title, const QByteArray &body);

// The items of a combo box, in order.
QStringList ComboItems(const ComboBox &box);

// A folder path under dir that cannot be made: a file stands where its parent would be.
QString UnmakeableFolder(const QTemporaryDir &dir);

// A click and a double-click on a list's entry, as the window system sends them: the double-click
// is a click, then the second press as a double-click and its release.
void ClickEntry(ListBox &list, int row);
void DoubleClickEntry(ListBox &list, int row);

// The ways text comes into a line box as a user has them.
enum class WayIn { CtrlV, ShiftInsert, ContextMenu, InputMethod };
// Puts text on the clipboard and into the box by that way.
void PasteInto(QLineEdit &box, WayIn way, const QString &text);

// While it lives, the next real message box (no recorder may be in place) is seen by `look` once
// it shows, then answered by a click on its OK button, unless `look` answered it already.
class NextBox {
public:
  explicit NextBox(std::function<void(QMessageBox &)> look);
  bool answered() const { return answered_; }

private:
  QTimer timer_;
  bool answered_ = false;
};

// Shows a real message box through NextBox. Gives what MsgBox returned.
int AnswerShownBox(const std::function<void(QMessageBox &)> &look, const QString &prompt,
                   int buttons = vbOKOnly, const QString &title = QString());
