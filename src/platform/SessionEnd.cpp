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

// Only what is safe in a signal handler: one byte into the pipe, read on the event loop.
void onSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// Everything that watches, notified in the order it started watching.
struct Watcher {
  QPointer<QObject> receiver;
  std::function<void()> onEnd;
};
QList<Watcher> &watchers() {
  static QList<Watcher> list;
  return list;
}

void notifyAll() {
  for (const Watcher &w : std::as_const(watchers()))
    if (w.receiver)
      EventQueue::Deliver(w.receiver, w.onEnd);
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
      [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], bytes, sizeof bytes);
      notifyAll();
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
                     [](QSessionManager &) { notifyAll(); });
}
} // namespace

namespace SessionEnd {

void Watch(QObject *receiver, std::function<void()> onEnd) {
  installOnce();
  watchers().removeIf([](const Watcher &w) { return !w.receiver; });
  watchers().append({receiver, std::move(onEnd)});
}

} // namespace SessionEnd
