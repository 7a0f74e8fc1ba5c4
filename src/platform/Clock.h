#pragma once
#include <QObject>
#include <QTimer>

// Every timer of the program runs on this clock. It follows real time until a test takes it over;
// from then on time stands still and moves only when the test advances it.
namespace Clock {
void UseTestTime();
bool IsTestTime();
// Milliseconds since the clock started.
qint64 Now();
// Test time only: moves the clock on by ms, firing every timer that falls due, in order of due
// time, each at its own moment.
void Advance(qint64 ms);
} // namespace Clock

// A timer on the clock. Its ticks reach the program through the event queue; a tick that waits
// there is dropped when the timer is stopped or started again before it is delivered, and a
// repeating timer never has more than one tick waiting.
class ClockTimer : public QObject {
  Q_OBJECT
public:
  explicit ClockTimer(QObject *parent = nullptr);
  ~ClockTimer() override;

  void Start(int intervalMs, bool singleShot = false);
  void Stop();
  bool Active() const { return active_; }
  int Interval() const { return interval_; }

signals:
  void Tick();

private:
  friend void Clock::Advance(qint64 ms);
  void Fire();

  QTimer real_;
  bool active_ = false;
  bool singleShot_ = false;
  bool pending_ = false;
  int interval_ = 0;
  quint64 generation_ = 0;
  qint64 due_ = 0; // test time only
};
