#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/Clock.h"
#include "platform/Control.h"

// The controls the program's windows are made of, over Qt widgets. Each takes its container
// (a frame or a window's client area) as parent; positions are relative to it, in twips.

class Label : public QLabel, public Control {
  Q_OBJECT
public:
  explicit Label(QWidget *container);
  QString TypeName() const override { return QStringLiteral("Label"); }
  QString Caption() const { return text(); }
  void SetCaption(const QString &caption) { setText(caption); }
};

// A button with a Picture shows it above its caption, both centred; a picture too large for the
// button is shrunk to leave the caption room.
class CommandButton : public QPushButton, public Control {
  Q_OBJECT
public:
  explicit CommandButton(QWidget *container);
  QString TypeName() const override { return QStringLiteral("CommandButton"); }
  QString Caption() const { return text(); }
  void SetCaption(const QString &caption) { setText(caption); }
  QIcon Picture() const { return picture_; }
  void SetPicture(const QIcon &picture);
signals:
  void Click();

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QIcon picture_;
};

// A one-line edit field. Of a text pasted (keys, context menu, middle button), dropped or
// committed by an input method it takes what stands before the first line break, as desktop
// one-line boxes do; a paste is one step for Undo.
class OneLineEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit OneLineEdit(QWidget *parent);

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  void inputMethodEvent(QInputMethodEvent *event) override;

private:
  void pasteFirstLine(int clipboardMode);
  void closeUndoStep();
};

// Change comes on every change of the text, by the user or by code, and not when code sets the
// text the box already holds. KeyPress sees each typed character first; setting KeyAscii to 0
// swallows it. Text set from code is cut to its first line too; it shows from its start, or with
// the cursor at its end where the box has the focus.
class TextBox : public OneLineEdit, public Control {
  Q_OBJECT
public:
  explicit TextBox(QWidget *container);
  QString TypeName() const override { return QStringLiteral("TextBox"); }
  QString Text() const { return text(); }
  void SetText(const QString &text);
  // Every character shows as the mask's first character; an empty mask shows the text.
  void SetPasswordChar(const QString &mask);
signals:
  void Change();
  void KeyPress(int &KeyAscii);

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  QString shown_;
};

// A multi-line text box gives and takes its line breaks as CR LF, Shift+Enter's among them;
// every other character comes back as it was given. Tab and Shift+Tab move the focus on.
class MultiLineTextBox : public QPlainTextEdit, public Control {
  Q_OBJECT
public:
  explicit MultiLineTextBox(QWidget *container);
  QString TypeName() const override { return QStringLiteral("TextBox"); }
  QString Text() const;
  void SetText(const QString &text);
signals:
  void Change();
};

// Click comes when the user chooses an entry, with the mouse (a left click on the entry already
// chosen too) or with a key, and when code sets ListIndex; its handler reads the entry just
// chosen. ListIndex is the entry the user or code chose: the keyboard focus alone chooses none,
// and neither Ctrl+click, Ctrl+Space nor a press on the list's blank part takes a choice back.
class ListBox : public QListWidget, public Control {
  Q_OBJECT
public:
  explicit ListBox(QWidget *container);
  QString TypeName() const override { return QStringLiteral("ListBox"); }
  void AddItem(const QString &item);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return count(); }
  QString List(int index) const;
  void SetList(int index, const QString &item);
  int ListIndex() const;
  void SetListIndex(int index);
  QString Text() const { return List(ListIndex()); }
  QStringList Items() const;
signals:
  void Click();
  void DblClick();

protected:
  void focusInEvent(QFocusEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                       const QEvent *event) const override;

private:
  bool settingFromCode_ = false;
  bool pressedBlank_ = false;
};

// An editable drop-down list. Whatever its text field shows is its Text, as typed: nothing
// completes it or replaces it by an item of another letter case. Text the user typed leaves no
// item selected (ListIndex -1). Its field holds one line, as a TextBox does.
class ComboBox : public QComboBox, public Control {
  Q_OBJECT
public:
  explicit ComboBox(QWidget *container);
  QString TypeName() const override { return QStringLiteral("ComboBox"); }
  void AddItem(const QString &item) { addItem(item); }
  void Clear();
  int ListCount() const { return count(); }
  QString List(int index) const { return itemText(index); }
  int ListIndex() const { return typed_ ? -1 : currentIndex(); }
  void SetListIndex(int index);
  QString Text() const { return currentText(); }
  void SetText(const QString &text);
signals:
  void Click();
  void Change();

private:
  bool typed_ = false;
};

// Value: 0 unchecked, 1 checked, 2 greyed. Setting a new Value from code raises Click. Only code
// greys the box: a click ticks a greyed or clear box and clears a ticked one.
class CheckBox : public QCheckBox, public Control {
  Q_OBJECT
public:
  explicit CheckBox(QWidget *container);
  QString TypeName() const override { return QStringLiteral("CheckBox"); }
  QString Caption() const { return text(); }
  void SetCaption(const QString &caption) { setText(caption); }
  int Value() const;
  void SetValue(int value);
signals:
  void Click();

protected:
  void nextCheckState() override;
};

class Frame : public QGroupBox, public Control {
  Q_OBJECT
public:
  explicit Frame(QWidget *container);
  QString TypeName() const override { return QStringLiteral("Frame"); }
  QString Caption() const { return title(); }
  void SetCaption(const QString &caption) { setTitle(caption); }
};

// A picture stretched over the control's rectangle.
class Image : public QLabel, public Control {
  Q_OBJECT
public:
  explicit Image(QWidget *container);
  QString TypeName() const override { return QStringLiteral("Image"); }
  void SetPicture(const QPixmap &picture);
};

// Ticks every Interval milliseconds of the clock while Enabled.
class Timer : public QObject {
  Q_OBJECT
public:
  explicit Timer(QObject *parent);
  QString TypeName() const { return QStringLiteral("Timer"); }
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
signals:
  void Tick();

private:
  void update();
  ClockTimer timer_;
  int interval_ = 0;
  bool enabled_ = false;
};

// Places a widget of another kind (the embedded browser) as a control of a window.
class ControlHost : public QWidget, public Control {
  Q_OBJECT
public:
  explicit ControlHost(QWidget *container);
  QString TypeName() const override { return typeName_; }
  void SetContent(QWidget *content, const QString &typeName);

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  QWidget *content_ = nullptr;
  QString typeName_;
};
