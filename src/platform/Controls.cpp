#include "platform/Controls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <limits>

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

TextBox::TextBox(QWidget *container) : QLineEdit(container), Control(this) {
  setMaxLength(unlimited);
  connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (text == shown_)
      return;
    shown_ = text;
    emit Change();
  });
}

void TextBox::SetText(const QString &text) {
  const QString line = firstLine(text);
  if (line != this->text())
    setText(line);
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
  if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
    pasteFirstLine(QClipboard::Clipboard);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent *event) {
  QMenu *menu = createStandardContextMenu();
  for (QAction *action : menu->actions()) {
    if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
      connect(action, &QAction::triggered, this, [this] { pasteFirstLine(QClipboard::Clipboard); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

// The middle button pastes the selection where the desktop has one.
void TextBox::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    if (!isReadOnly()) {
      deselect();
      pasteFirstLine(QClipboard::Selection);
    }
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TextBox::dropEvent(QDropEvent *event) {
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

void TextBox::inputMethodEvent(QInputMethodEvent *event) {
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

void TextBox::pasteFirstLine(int clipboardMode) {
  const QString pasted = QGuiApplication::clipboard()->text(QClipboard::Mode(clipboardMode));
  if (pasted.isEmpty() && !hasSelectedText())
    return;
  closeUndoStep();
  insert(firstLine(pasted));
  closeUndoStep();
}

// Qt's line edit ends an undo step when its cursor moves; so a paste is undone by itself, not
// together with what was typed before or after it.
void TextBox::closeUndoStep() {
  if (hasSelectedText() || text().isEmpty())
    return;
  const int at = cursorPosition();
  setCursorPosition(at > 0 ? at - 1 : at + 1);
  setCursorPosition(at);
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

// A click on the entry already chosen is a click too, though it changes no selection.
void ListBox::mousePressEvent(QMouseEvent *event) {
  const int before = ListIndex();
  QListWidget::mousePressEvent(event);
  const QListWidgetItem *pressed = itemAt(event->position().toPoint());
  if (before >= 0 && pressed && row(pressed) == before)
    emit Click();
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
  setEditable(true);
  lineEdit()->setMaxLength(unlimited);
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
