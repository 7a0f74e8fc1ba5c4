#pragma once
#include <QObject>
#include <functional>

// The end of the desktop session as this desktop tells it: the session manager's request to save
// and quit, and the signals TERM, INT and HUP. Each arrives through the event queue.
namespace SessionEnd {
// onEnd runs, through the event queue, every time the session ends or a stop is asked for, for as
// long as receiver lives. A second stop signal that comes before the watchers have done with the
// first ends the program at once.
void Watch(QObject *receiver, std::function<void()> onEnd);
} // namespace SessionEnd
