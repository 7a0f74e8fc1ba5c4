/*
 * Serves every timer from one clock: real time since first use, or test time that moves only in
 * Advance. In real time a ClockTimer's QTimer fires it; in test time the timer waits in a shared
 * list that Advance walks. Both paths end in Fire, which posts the tick to the event queue tagged
 * with the timer's generation.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QList>

#include "platform/EventQueue.h"

namespace {
bool testTime = false;
qint64 testNow = 0;
// Active timers in the order they were started, for test time.
QList<ClockTimer *> timers;

QElapsedTimer &realClock() {
  static QElapsedTimer clock = [] {
    QElapsedTimer c;
    c.start();
    return c;
  }();
  return clock;
}
} // namespace

namespace Clock {

void UseTestTime() {
  testTime = true;
  testNow = 0;
}

bool IsTestTime() { return testTime; }

qint64 Now() { return testTime ? testNow : realClock().elapsed(); }

void Advance(qint64 ms) {
  // Each pass sets the clock to the earliest due time up to end and fires that timer, the one
  // started first winning a tie; a handler that starts or stops timers changes what the next pass
  // finds.
  const qint64 end = testNow + ms;
  for (;;) {
    ClockTimer *next = nullptr;
    for (ClockTimer *t : std::as_const(timers))
      if (t->due_ <= end && (!next || t->due_ < next->due_))
        next = t;
    if (!next)
      break;
    testNow = next->due_;
    if (next->singleShot_) {
      next->active_ = false;
      timers.removeOne(next);
    } else {
      // At least 1 ms, so a repeating timer with interval 0 cannot fall due at the same moment
      // forever.
      next->due_ += qMax(1, next->interval_);
    }
    next->Fire();
  }
  testNow = end;
}

} // namespace Clock

ClockTimer::ClockTimer(QObject *parent) : QObject(parent) {
  connect(&real_, &QTimer::timeout, this, [this] {
    if (singleShot_)
      active_ = false;
    Fire();
  });
}

ClockTimer::~ClockTimer() { timers.removeOne(this); }

void ClockTimer::Start(int intervalMs, bool singleShot) {
  Stop();
  active_ = true;
  singleShot_ = singleShot;
  interval_ = qMax(0, intervalMs);
  if (Clock::IsTestTime()) {
    due_ = Clock::Now() + interval_;
    timers.append(this);
  } else {
    real_.setSingleShot(singleShot);
    real_.start(interval_);
  }
}

void ClockTimer::Stop() {
  active_ = false;
  pending_ = false;
  ++generation_;
  real_.stop();
  timers.removeOne(this);
}

void ClockTimer::Fire() {
  if (pending_)
    return;
  pending_ = true;
  const quint64 generation = generation_;
  EventQueue::Deliver(this, [this, generation] {
    if (generation != generation_)
      return;
    pending_ = false;
    emit Tick();
  });
}
