#include "platform/Controls.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QValidator>
#include <limits>

namespace {
// A line box holds whatever text it is given; Qt's default would cut it at 32,767 characters.
constexpr int unlimited = std::numeric_limits<int>::max();

// Above this, a run of text without a space lines up in time that grows with the square of its
// length when lines break at word boundaries; broken anywhere it takes linear time, and looks
// the same, since such a run is broken anywhere either way.
constexpr int longestWordWrapRun = 4096;

int firstLineBreak(QStringView text) {
  for (int i = 0; i < text.size(); ++i)
    if (text[i] == u'\r' || text[i] == u'\n')
      return i;
  return -1;
}

// Every change of a line box passes here before the box takes it, whatever made it (typing, a
// paste, a drop, code): of the text that came in, what follows its first line break is dropped,
// and the text around it stays.
class OneLine : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString &input, int &pos) const override {
    // What the box held never has a break, so every break lies in what came in.
    if (firstLineBreak(input) >= 0) {
      int head = 0;
      const int shortest = int(std::min(input.size(), last_.size()));
      while (head < shortest && input[head] == last_[head])
        ++head;
      int tail = 0;
      while (tail < shortest - head &&
             input[input.size() - 1 - tail] == last_[last_.size() - 1 - tail])
        ++tail;
      const QStringView added = QStringView(input).mid(head, input.size() - head - tail);
      pos = head + firstLineBreak(added);
      input = input.left(pos) + input.right(tail);
    }
    last_ = input;
    return Acceptable;
  }

private:
  mutable QString last_;
};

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
  setValidator(new OneLine(this));
  // A pasted line break that is dropped again leaves the text as it was: no change.
  connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (text == shown_)
      return;
    shown_ = text;
    emit Change();
  });
}

void TextBox::SetText(const QString &text) {
  if (text != this->text())
    setText(text);
}

void TextBox::SetPasswordChar(const QString &mask) {
  setEchoMode(mask.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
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
  QLineEdit::keyPressEvent(event);
}

MultiLineTextBox::MultiLineTextBox(QWidget *container) : QPlainTextEdit(container), Control(this) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(this, &QPlainTextEdit::textChanged, this, &MultiLineTextBox::Change);
}

// Only the breaks between paragraphs become CR LF; no-break spaces and line separators stay, where
// toPlainText would turn them into blanks and line feeds.
QString MultiLineTextBox::Text() const {
  QString text = document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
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
  connect(this, &QListWidget::currentRowChanged, this, [this](int) {
    if (!settingFromCode_)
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
