/*
 * Starts Xvfb, optionally openbox, and then this same test program as a child under them, each
 * step waiting for a sign on standard output before the next. The display number comes from what
 * Xvfb writes on descriptor 1; openbox signals through its start-up command. All processes are
 * ended in reverse order of starting, first asked to stop, then killed.
 */
#include "UnderX.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

namespace {
// startMs bounds each wait for output and each wait for a process to end; runMs bounds the whole
// child run.
constexpr int startMs = 30000;
constexpr int runMs = 240000;

void end(QProcess &process) {
  if (process.state() == QProcess::NotRunning)
    return;
  process.terminate();
  // terminate sends SIGTERM; kill follows only when the process has not ended within startMs.
  if (!process.waitForFinished(startMs)) {
    process.kill();
    process.waitForFinished(startMs);
  }
}

// What the process prints until it has printed `mark`, or nothing when it did not in time.
QByteArray readUntil(QProcess &process, const QByteArray &mark) {
  QByteArray said;
  // Output keeps gathering until the mark appears; a read timeout or the process ending stops the
  // loop early.
  while (!said.contains(mark) && process.waitForReadyRead(startMs))
    said += process.readAllStandardOutput();
  return said.contains(mark) ? said : QByteArray();
}
} // namespace

int RunUnderX(const QString &filter, QByteArray *output, WindowManager windowManager) {
  // The server names the display it took once it is ready for clients.
  QProcess server;
  server.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1024x768x24")});
  // For example, Xvfb printing "5\n" gives display "5" and DISPLAY ":5".
  const QByteArray display = readUntil(server, "\n").trimmed();
  if (display.isEmpty()) {
    end(server);
    return -1;
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(display));
  // The window manager runs its start-up command once it manages the screen.
  QProcess manager;
  QTemporaryDir managerHome;
  if (windowManager == WindowManager::Openbox) {
    QProcessEnvironment managerEnv = env;
    // Pointing home and the XDG folders at a fresh temporary folder keeps the user's own openbox
    // settings out.
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
      managerEnv.insert(QString::fromLatin1(name), managerHome.path());
    manager.setProcessEnvironment(managerEnv);
    manager.setStandardErrorFile(QProcess::nullDevice());
    manager.start(QStringLiteral("openbox"),
                  {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                   QStringLiteral("echo managing")});
    if (readUntil(manager, "managing\n").isEmpty()) {
      end(manager);
      end(server);
      return -1;
    }
  }
  QProcess child;
  // xcb replaces any offscreen platform the environment would otherwise pass on to the child.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=") + filter});
  const bool finished = child.waitForFinished(runMs);
  *output = child.readAll();
  end(child);
  end(manager);
  end(server);
  // A timeout or a crash gives -1.
  return finished && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}
