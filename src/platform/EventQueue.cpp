#include "platform/EventQueue.h"

#include <QCoreApplication>
#include <QPointer>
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

void schedule() {
  if (scheduled || holds > 0 || delivering || queue.empty())
    return;
  scheduled = true;
  QMetaObject::invokeMethod(QCoreApplication::instance(), &deliverHeld, Qt::QueuedConnection);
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

Hold::Hold() { ++holds; }

Hold::~Hold() {
  --holds;
  schedule();
}

} // namespace EventQueue
