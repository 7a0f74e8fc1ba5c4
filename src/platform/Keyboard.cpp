#include "platform/Keyboard.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <deque>

#include "platform/EventQueue.h"

namespace {
Keyboard::Recorder *recorder = nullptr;
std::deque<QString> keys;
bool scheduled = false;

// Splits text into the keys that type it.
QList<QString> KeysOf(const QString &text) {
  QList<QString> out;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'\r') {
      if (i + 1 < text.size() && text.at(i + 1) == u'\n')
        ++i;
      out << QStringLiteral("\r");
    } else if (c == u'\n') {
      out << QStringLiteral("\r");
    } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      out << text.mid(i, 2);
      ++i;
    } else {
      out << QString(c);
    }
  }
  return out;
}

void Type(const QString &key) {
  QWidget *target = QApplication::focusWidget();
  if (recorder) {
    recorder->keys.append({key, target});
    if (!recorder->deliver)
      return;
  }
  if (!target)
    return;
  if (key.size() == 2) {
    // Neither a line edit nor the page takes a character beyond the 16-bit range from a key
    // event; both take it as text committed by an input method.
    QInputMethodEvent commit;
    commit.setCommitString(key);
    QApplication::sendEvent(target, &commit);
    return;
  }
  // Enter is the one key typed by its key code; every other character goes by its text alone, so
  // no character is read as a command.
  const int code = key == QLatin1String("\r") ? Qt::Key_Return : Qt::Key_unknown;
  QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, key);
  QApplication::sendEvent(target, &press);
  // The press may have moved the focus; the release goes where the press went.
  QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, key);
  QApplication::sendEvent(target, &release);
}

void PostStep();

// Types the next key as an event of its own, so a handler that a key raises never runs inside
// another, and posts the step after it, so other events (a click elsewhere) come in between.
void Step() {
  EventQueue::Deliver(QCoreApplication::instance(), [] {
    scheduled = false;
    if (keys.empty())
      return;
    const QString key = keys.front();
    keys.pop_front();
    Type(key);
    PostStep();
  });
}

void PostStep() {
  if (scheduled || keys.empty())
    return;
  scheduled = true;
  QMetaObject::invokeMethod(QCoreApplication::instance(), &Step, Qt::QueuedConnection);
}
} // namespace

namespace Keyboard {

void SendKeys(const QString &text) {
  for (const QString &key : KeysOf(text))
    keys.push_back(key);
  PostStep();
}

bool Pending() { return !keys.empty(); }

Recorder::Recorder(bool deliver) : deliver(deliver) { recorder = this; }

Recorder::~Recorder() {
  if (recorder == this)
    recorder = nullptr;
}

QString Recorder::Typed() const {
  QString text;
  for (const Key &key : keys)
    text += key.text;
  return text;
}

} // namespace Keyboard
