#include "platform/SessionEnd.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/EventQueue.h"

namespace {
int signalPipe[2] = {-1, -1};

// Only what is safe in a signal handler: the signal's number into the pipe, read on the event
// loop.
void onSignal(int sig) {
  const char byte = char(sig);
  [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// From a stop signal's arrival until its watchers have run: what they do may wait on the user
// (a box of the close), and a second stop must not.
bool stopping = false;

// Everything that watches, notified in the order it started watching.
struct Watcher {
  QPointer<QObject> receiver;
  std::function<void()> onEnd;
};
QList<Watcher> &watchers() {
  static QList<Watcher> list;
  return list;
}

// Runs every watcher that is still there, in order; a watcher may end the program.
void runWatchers() {
  const QList<Watcher> now = watchers();
  for (const Watcher &w : now)
    if (w.receiver)
      w.onEnd();
}

// Runs on the event loop, so never inside a file being written: the second stop ends the
// program at once, as the signal does by default, with what was written so far whole.
void onStop(int sig) {
  if (stopping) {
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    return;
  }
  stopping = true;
  EventQueue::Deliver(qApp, [] {
    runWatchers();
    stopping = false;
  });
}

void installOnce() {
  static bool installed = false;
  if (installed)
    return;
  installed = true;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
      char bytes[64];
      const ssize_t n = ::read(signalPipe[0], bytes, sizeof bytes);
      for (ssize_t i = 0; i < n; ++i)
        onStop(bytes[i]);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
      ::sigaction(sig, &action, nullptr);
  }
  if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
    QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                     [](QSessionManager &) { EventQueue::Deliver(qApp, runWatchers); });
}
} // namespace

namespace SessionEnd {

void Watch(QObject *receiver, std::function<void()> onEnd) {
  installOnce();
  watchers().removeIf([](const Watcher &w) { return !w.receiver; });
  watchers().append({receiver, std::move(onEnd)});
}

} // namespace SessionEnd
