#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

// Keystroke injection: text typed into whichever widget of this program holds the keyboard
// focus. Keys are delivered one character at a time from the event loop, after the call that
// sent them has returned, each to the widget that has the focus when it arrives; a key that finds
// no focused widget of this program is dropped, so keys never reach another application.
namespace Keyboard {
// Queues text behind any keys still on their way. Every character is typed as itself, a
// surrogate pair as one key; CR LF, a lone CR and a lone LF each become one Enter.
void SendKeys(const QString &text);

// Whether keys are still on their way.
bool Pending();

// While one exists, every delivered key is noted; with deliver false the keys are noted only and
// reach no widget.
class Recorder {
public:
  struct Key {
    QString text; // the character, or "\r" for Enter
    QPointer<QWidget> target;
  };
  explicit Recorder(bool deliver = false);
  ~Recorder();
  Recorder(const Recorder &) = delete;
  Recorder &operator=(const Recorder &) = delete;

  // The text of the noted keys, one after another.
  QString Typed() const;

  QList<Key> keys;
  bool deliver;
};
} // namespace Keyboard
