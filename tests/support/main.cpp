#include <QApplication>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Clock.h"

// Tests run headless, on test time; the embedded browser needs these flags when run as root. Its
// requests to any host but the loopback go to a closed local port, so no test reaches out or looks
// up a name.
int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--no-sandbox --disable-gpu --disable-background-networking --disable-component-update "
            "--proxy-server=127.0.0.1:9");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  // Timers run on a clock that the tests advance; no test waits for time to pass.
  Clock::UseTestTime();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
