#include "platform/Controls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <limits>
#include <utility>

namespace {
// A line box holds whatever text it is given; Qt's default would cut it at 32,767 characters.
constexpr int unlimited = std::numeric_limits<int>::max();

// Above this, a run of text without a space lines up in time that grows with the square of its
// length when lines break at word boundaries; broken anywhere it takes linear time, and looks
// the same, since such a run is broken anywhere either way.
constexpr int longestWordWrapRun = 4096;

// What a one-line box takes of a text: all before its first line break.
QString firstLine(const QString &text) {
  for (int i = 0; i < text.size(); ++i)
    if (text[i] == u'\r' || text[i] == u'\n')
      return text.left(i);
  return text;
}

bool hasLongRun(const QString &text) {
  int run = 0;
  for (const QChar c : text) {
    run = c.isSpace() ? 0 : run + 1;
    if (run > longestWordWrapRun)
      return true;
  }
  return false;
}
} // namespace

Label::Label(QWidget *container) : QLabel(container), Control(this) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

CommandButton::CommandButton(QWidget *container) : QPushButton(container), Control(this) {
  connect(this, &QPushButton::clicked, this, &CommandButton::Click);
}

OneLineEdit::OneLineEdit(QWidget *parent) : QLineEdit(parent) { setMaxLength(unlimited); }

void OneLineEdit::keyPressEvent(QKeyEvent *event) {
  if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
    // Ctrl+Shift+Insert pastes the selection where the desktop has one, as Qt's own box does.
    const bool selection = event->key() == Qt::Key_Insert &&
                           event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           QGuiApplication::clipboard()->supportsSelection();
    pasteFirstLine(selection ? QClipboard::Selection : QClipboard::Clipboard);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void OneLineEdit::contextMenuEvent(QContextMenuEvent *event) {
  QMenu *menu = createStandardContextMenu();
  for (QAction *action : menu->actions()) {
    if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
      connect(action, &QAction::triggered, this, [this] { pasteFirstLine(QClipboard::Clipboard); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

// The middle button pastes the selection where the desktop has one.
void OneLineEdit::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    if (!isReadOnly()) {
      deselect();
      pasteFirstLine(QClipboard::Selection);
    }
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void OneLineEdit::dropEvent(QDropEvent *event) {
  const QMimeData *data = event->mimeData();
  if (!data->hasText() || firstLine(data->text()) == data->text()) {
    QLineEdit::dropEvent(event);
    return;
  }
  QMimeData line;
  line.setText(firstLine(data->text()));
  QDropEvent cut(event->position(), event->possibleActions(), &line, event->buttons(),
                 event->modifiers(), event->type());
  cut.setDropAction(event->dropAction());
  QLineEdit::dropEvent(&cut);
  event->setDropAction(cut.dropAction());
  event->setAccepted(cut.isAccepted());
}

void OneLineEdit::inputMethodEvent(QInputMethodEvent *event) {
  const QString commit = event->commitString();
  if (firstLine(commit) == commit) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent cut(event->preeditString(), event->attributes());
  cut.setCommitString(firstLine(commit), event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&cut);
  event->setAccepted(cut.isAccepted());
}

void OneLineEdit::pasteFirstLine(int clipboardMode) {
  const QString line =
      firstLine(QGuiApplication::clipboard()->text(QClipboard::Mode(clipboardMode)));
  // Nothing to put in and nothing to replace: the text stays as it is, and so do its signals.
  if (line.isEmpty() && !hasSelectedText())
    return;
  closeUndoStep();
  insert(line);
  closeUndoStep();
}

// Qt's line edit ends an undo step when its cursor moves; so a paste is undone by itself, not
// together with what was typed before or after it.
void OneLineEdit::closeUndoStep() {
  if (hasSelectedText() || text().isEmpty())
    return;
  const int at = cursorPosition();
  setCursorPosition(at > 0 ? at - 1 : at + 1);
  setCursorPosition(at);
}

TextBox::TextBox(QWidget *container) : OneLineEdit(container), Control(this) {
  connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (text == shown_)
      return;
    shown_ = text;
    emit Change();
  });
}

// Qt leaves the cursor at the end of a text set, scrolled into view, as a box with the focus
// should have it: the user types on after the new text. That is also the box that takes the keys
// once its window is active again, its window's focus widget. Any other box shows a text set
// from code from its start, as a desktop box does.
void TextBox::SetText(const QString &text) {
  const QString line = firstLine(text);
  if (line == this->text())
    return;
  setText(line);
  if (window()->focusWidget() != this)
    setCursorPosition(0);
}

void TextBox::SetPasswordChar(const QString &mask) {
  setEchoMode(mask.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
  // The style decides the character Qt shows; a sheet of the box's own overrides it, skin or not.
  setStyleSheet(mask.isEmpty() ? QString()
                               : QStringLiteral("QLineEdit { lineedit-password-character: %1 }")
                                     .arg(mask.at(0).unicode()));
}

void TextBox::keyPressEvent(QKeyEvent *event) {
  int key = 0;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    key = 13;
  else if (!event->text().isEmpty())
    key = event->text().at(0).unicode();
  if (key != 0) {
    emit KeyPress(key);
    if (key == 0)
      return;
  }
  OneLineEdit::keyPressEvent(event);
}

MultiLineTextBox::MultiLineTextBox(QWidget *container) : QPlainTextEdit(container), Control(this) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, &MultiLineTextBox::Change);
}

// Every break the box shows becomes CR LF: between paragraphs, and the line separator that
// Shift+Enter puts in. A no-break space stays, where toPlainText would turn it into a blank.
QString MultiLineTextBox::Text() const {
  QString text = document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
  text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
  return text;
}

void MultiLineTextBox::SetText(const QString &text) {
  if (text == Text())
    return;
  QString plain = text;
  plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  setWordWrapMode(hasLongRun(plain) ? QTextOption::WrapAnywhere
                                    : QTextOption::WrapAtWordBoundaryOrAnywhere);
  setPlainText(plain);
}

ListBox::ListBox(QWidget *container) : QListWidget(container), Control(this) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Every entry is one line: the view then lays out a long list in time linear in its length.
  setUniformItemSizes(true);
  // A press makes the entry current first and selects it afterwards: the choice is made once it
  // is selected, and only then may Click's handler read it.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!settingFromCode_ && ListIndex() >= 0)
      emit Click();
  });
  connect(this, &QListWidget::itemDoubleClicked, this, &ListBox::DblClick);
}

void ListBox::AddItem(const QString &item) { addItem(item); }

int ListBox::ListIndex() const {
  const QListWidgetItem *current = currentItem();
  return current && current->isSelected() ? row(current) : -1;
}

// Qt makes the first entry current when a list without one gets the focus; that is no choice.
void ListBox::focusInEvent(QFocusEvent *event) {
  const bool hadCurrent = currentIndex().isValid();
  settingFromCode_ = true;
  QListWidget::focusInEvent(event);
  if (!hadCurrent && currentIndex().isValid())
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  settingFromCode_ = false;
}

// A left click on the entry already chosen is a click too, though it changes no selection. A
// press on the blank part below the entries takes the focus and leaves the choice as it is.
void ListBox::mousePressEvent(QMouseEvent *event) {
  const QListWidgetItem *pressed = itemAt(event->position().toPoint());
  pressedBlank_ = !pressed;
  if (pressedBlank_) {
    setFocus(Qt::MouseFocusReason);
    event->accept();
    return;
  }
  // Read before Qt's handler runs: a Click it raises may rebuild the list.
  const int pressedRow = row(pressed);
  const int before = ListIndex();
  QListWidget::mousePressEvent(event);
  if (event->button() == Qt::LeftButton && before >= 0 && pressedRow == before)
    emit Click();
}

// Nor does dragging on from there choose an entry.
void ListBox::mouseMoveEvent(QMouseEvent *event) {
  if (pressedBlank_ && event->buttons() != Qt::NoButton) {
    event->accept();
    return;
  }
  QListWidget::mouseMoveEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent *event) {
  if (std::exchange(pressedBlank_, false)) {
    event->accept();
    return;
  }
  QListWidget::mouseReleaseEvent(event);
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex &index,
                                                              const QEvent *event) const {
  const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
  return flags & QItemSelectionModel::Deselect ? QItemSelectionModel::NoUpdate : flags;
}

// Removing the selected entry leaves none selected, and raises no Click.
void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= count())
    return;
  const bool wasSelected = index == currentRow();
  settingFromCode_ = true;
  delete takeItem(index);
  if (wasSelected)
    setCurrentRow(-1);
  settingFromCode_ = false;
}

void ListBox::Clear() {
  settingFromCode_ = true;
  clear();
  settingFromCode_ = false;
}

QString ListBox::List(int index) const {
  const QListWidgetItem *it = item(index);
  return it ? it->text() : QString();
}

void ListBox::SetList(int index, const QString &text) {
  if (QListWidgetItem *it = item(index))
    it->setText(text);
}

void ListBox::SetListIndex(int index) {
  settingFromCode_ = true;
  setCurrentRow(index);
  settingFromCode_ = false;
  emit Click();
}

QStringList ListBox::Items() const {
  QStringList items;
  for (int i = 0; i < count(); ++i)
    items << item(i)->text();
  return items;
}

ComboBox::ComboBox(QWidget *container) : QComboBox(container), Control(this) {
  setLineEdit(new OneLineEdit(this));
  setInsertPolicy(QComboBox::NoInsert);
  // Qt's completer fills typed text up from the items, blind to letter case, so that "HTML" came
  // out as "html"; the format is what the user typed.
  setCompleter(nullptr);
  connect(this, &QComboBox::activated, this, [this](int) {
    typed_ = false;
    emit Click();
  });
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &) { typed_ = true; });
  connect(this, &QComboBox::editTextChanged, this, &ComboBox::Change);
}

void ComboBox::Clear() {
  clear();
  typed_ = false;
}

void ComboBox::SetListIndex(int index) {
  typed_ = false;
  setCurrentIndex(index);
  emit Click();
}

void ComboBox::SetText(const QString &text) {
  typed_ = true;
  setEditText(text);
}

CheckBox::CheckBox(QWidget *container) : QCheckBox(container), Control(this) {
  setTristate(false);
  connect(this, &QCheckBox::clicked, this, &CheckBox::Click);
}

int CheckBox::Value() const {
  switch (checkState()) {
  case Qt::Checked:
    return 1;
  case Qt::PartiallyChecked:
    return 2;
  default:
    return 0;
  }
}

void CheckBox::nextCheckState() {
  setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void CheckBox::SetValue(int value) {
  if (value == Value())
    return;
  setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
  emit Click();
}

Frame::Frame(QWidget *container) : QGroupBox(container), Control(this) {}

Image::Image(QWidget *container) : QLabel(container), Control(this) { setScaledContents(true); }

void Image::SetPicture(const QPixmap &picture) { setPixmap(picture); }

Timer::Timer(QObject *parent) : QObject(parent) {
  connect(&timer_, &ClockTimer::Tick, this, &Timer::Tick);
}

void Timer::SetInterval(int ms) {
  interval_ = ms;
  update();
}

void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  update();
}

void Timer::update() {
  if (enabled_ && interval_ > 0)
    timer_.Start(interval_);
  else
    timer_.Stop();
}

ControlHost::ControlHost(QWidget *container) : QWidget(container), Control(this) {}

void ControlHost::SetContent(QWidget *content, const QString &typeName) {
  content_ = content;
  typeName_ = typeName;
  content->setParent(this);
  content->setGeometry(rect());
}

void ControlHost::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  if (content_)
    content_->setGeometry(rect());
}
