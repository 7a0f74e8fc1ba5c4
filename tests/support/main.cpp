#include <QApplication>
#include <QPointer>
#include <QWebEngineView>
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
  const int result = RUN_ALL_TESTS();
  // Browser windows a page opened on its own go before the application does, so that their
  // pages, the profile and with them the browser's helper processes all end with this program.
  QList<QPointer<QWidget>> windows;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (qobject_cast<QWebEngineView *>(w))
      windows << w;
  for (const QPointer<QWidget> &w : std::as_const(windows))
    delete w.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return result;
}
