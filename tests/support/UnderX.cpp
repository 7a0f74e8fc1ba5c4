#include "UnderX.h"

#include <QCoreApplication>
#include <QProcess>

namespace {
constexpr int startMs = 30000;
constexpr int runMs = 240000;

void end(QProcess &process) {
  if (process.state() == QProcess::NotRunning)
    return;
  process.terminate();
  if (!process.waitForFinished(startMs)) {
    process.kill();
    process.waitForFinished(startMs);
  }
}
} // namespace

int RunUnderX(const QString &filter, QByteArray *output) {
  // The server names the display it took once it is ready for clients.
  QProcess server;
  server.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1024x768x24")});
  QByteArray display;
  while (!display.contains('\n') && server.waitForReadyRead(startMs))
    display += server.readAllStandardOutput();
  if (!display.contains('\n')) {
    end(server);
    return -1;
  }
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(display.trimmed()));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=") + filter});
  const bool finished = child.waitForFinished(runMs);
  *output = child.readAll();
  end(child);
  end(server);
  return finished && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}
