#include <QApplication>
#include <QPointer>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <unistd.h>

#include "Headless.h"
#include "platform/Clock.h"

// Tests run headless, on test time.
int main(int argc, char **argv) {
  PrepareHeadless();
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
