#pragma once
#include <QObject>
#include <functional>

// The one way events of the platform's own sources (browser, timers, TCP clients) reach the
// program. While a synchronous wait runs the event loop (a document call, a modal box), or while a
// handler delivered here runs, further events are held and delivered afterwards from the event
// loop, in the order they came: no handler of the program ever runs inside another.
namespace EventQueue {
// Runs event at once when nothing is held; otherwise queues it behind the others. A queued event
// whose receiver is gone by then is dropped.
void Deliver(QObject *receiver, std::function<void()> event);

// Queues event behind the others even when nothing is held, for sources whose signals come
// inside the event loop's posted events (the browser's).
void Post(QObject *receiver, std::function<void()> event);

// Whether an event delivered now would wait.
bool Holding();

// At the end of the program: drops what waits and every event that comes later.
void Close();

// Holds events for as long as it lives.
class Hold {
public:
  Hold();
  ~Hold();
  Hold(const Hold &) = delete;
  Hold &operator=(const Hold &) = delete;
};
} // namespace EventQueue
