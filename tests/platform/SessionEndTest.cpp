/*
 * Checks that SessionEnd::Watch calls its handler once for each of SIGTERM, SIGINT and SIGHUP, and
 * that a Form runs its unload step once, however often close is called, even from inside that
 * step.
 */
#include <QObject>
#include <csignal>
#include <gtest/gtest.h>

#include "platform/Form.h"
#include "platform/SessionEnd.h"
#include "support/LocalHttpServer.h"

namespace {

TEST(SessionEndTest, EachStopSignalReachesTheWatcher) {
  QObject receiver;
  int ends = 0;
  SessionEnd::Watch(&receiver, [&] { ++ends; });
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    const int before = ends;
    ASSERT_EQ(::raise(sig), 0);
    // The handler may run later, from the event loop, so the count is polled rather than read at
    // once.
    ASSERT_TRUE(WaitUntil([&] { return ends == before + 1; })) << sig;
  }
}

class CountingForm : public Form {
public:
  int unloads = 0;

protected:
  void Form_Unload(int &) override {
    ++unloads;
    // A second close asked for while this one runs is the same close.
    close();
  }
};

TEST(SessionEndTest, AWindowUnloadsOnceHoweverOftenItIsClosed) {
  auto *form = new CountingForm;
  QPointer<CountingForm> alive(form);
  form->show();
  form->close();
  form->close();
  EXPECT_EQ(form->unloads, 1);
  // The test never deletes the form, so the guarded pointer turns null only if closing deletes it.
  ASSERT_TRUE(WaitUntil([&] { return alive.isNull(); }));
}

} // namespace
