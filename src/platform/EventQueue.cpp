#include "platform/EventQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <deque>

namespace {
struct Held {
  QPointer<QObject> receiver;
  std::function<void()> event;
};

int holds = 0;
bool delivering = false;
bool scheduled = false;
bool closed = false;
std::deque<Held> queue;

void deliverHeld();

// Waiting events are delivered from a timer of the event loop, never from its posted events: the
// browser answers a document call only from a loop that does not run inside a posted event.
void schedule() {
  if (scheduled || holds > 0 || delivering || queue.empty())
    return;
  static QTimer *pump = [] {
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, &deliverHeld);
    return timer;
  }();
  scheduled = true;
  pump->start();
}

void run(const std::function<void()> &event) {
  delivering = true;
  event();
  delivering = false;
}

void deliverHeld() {
  scheduled = false;
  if (holds > 0 || delivering)
    return;
  delivering = true;
  while (holds == 0 && !queue.empty()) {
    Held next = std::move(queue.front());
    queue.pop_front();
    if (next.receiver)
      next.event();
  }
  delivering = false;
  schedule();
}
} // namespace

namespace EventQueue {

bool Holding() { return holds > 0 || delivering || !queue.empty(); }

void Deliver(QObject *receiver, std::function<void()> event) {
  if (closed)
    return;
  if (Holding()) {
    queue.push_back({receiver, std::move(event)});
    schedule();
    return;
  }
  run(event);
  schedule();
}

void Close() {
  closed = true;
  queue.clear();
}

void Post(QObject *receiver, std::function<void()> event) {
  if (closed)
    return;
  queue.push_back({receiver, std::move(event)});
  schedule();
}

Hold::Hold() { ++holds; }

Hold::~Hold() {
  --holds;
  schedule();
}

} // namespace EventQueue
