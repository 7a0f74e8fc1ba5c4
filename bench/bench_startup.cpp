#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "main/Form1.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/MsgBox.h"
#include "platform/Program.h"
#include "platform/UserConfig.h"
#include "support/Headless.h"

namespace {
// A sealed password as the login file stores it: the mark, then Base64 of a nonce, a tag and a
// few bytes.
const QByteArray Sealed = "pw1:" + QByteArray(24 + 16 + 8, '\x5a').toBase64();

QByteArray LoginFile(int records) {
  QByteArray file;
  file.reserve(records * 64);
  for (int i = 0; i < records; ++i)
    file += "http://forum" + QByteArray::number(i) + ".example/|user" + QByteArray::number(i) +
            "|" + Sealed + "\r\n\r\n";
  return file.isEmpty() ? QByteArray("\r\n") : file;
}

// One line without a break, the worst a text box can be asked to hold.
QString Unbroken(int length) {
  return QStringLiteral("Abcdefghijklmnopqrstuvwxyz0123456789")
      .repeated(length / 36 + 1)
      .left(length);
}

// A data folder and a configuration folder of their own for one start-up, so that the key file is
// looked at afresh, as at every start of the program.
class Run {
public:
  Run(const QByteArray &logins, const QByteArray &ini, const QByteArray &key) {
    write(data.filePath("posts2.txt"), logins);
    write(config.filePath("Postwright.ini"), ini);
    if (!key.isNull())
      write(config.filePath("Postwright.key"), key);
    DataFolder::SetForTesting(data.path());
    UserConfig::SetForTesting(config.path());
  }
  ~Run() {
    DataFolder::SetForTesting(QString());
    UserConfig::SetForTesting(QString());
  }
  bool ok = true;

private:
  void write(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ok = ok && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  }
  QTemporaryDir data, config;
};

// The settings file holding the given last message, made once per size and copied into each run.
QByteArray SettingsFile(const QString &lastMessage) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Postwright.ini");
  {
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue("data/lastMessage", lastMessage);
    settings.setValue("data/lastSubject", "Subject");
  }
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Times the load of the main window only; the unload, which writes every file back, is paused.
void StartUp(benchmark::State &state, const QByteArray &logins, const QByteArray &ini,
             const QByteArray &key, int expectedLogins, int expectedMessage) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      Run run(logins, ini, key);
      if (!run.ok) {
        state.SkipWithError("could not write the data files");
        break;
      }
      state.ResumeTiming();
      Form1 &f = Forms::Load<Form1>();
      state.PauseTiming();
      const bool whole = f.lstPosts2->ListCount() == expectedLogins &&
                         (expectedMessage < 0 || f.txtMessage->Text().size() == expectedMessage);
      Forms::Unload<Form1>();
      if (!whole) {
        state.SkipWithError("the window did not load what the files hold");
        break;
      }
    }
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

const QByteArray WrongLengthKey("12345");

void Records(benchmark::internal::Benchmark *b) {
  for (int records : {12500, 25000, 50000, 100000})
    b->Arg(records);
  b->Complexity(benchmark::oN)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void Once(benchmark::internal::Benchmark *b) {
  b->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Every record holds a sealed password that the unusable key cannot open.
void BM_StartUpLoginsUnderUnusableKey(benchmark::State &state) {
  const int records = int(state.range(0));
  StartUp(state, LoginFile(records), SettingsFile("Hello"), WrongLengthKey, records, 5);
}
BENCHMARK(BM_StartUpLoginsUnderUnusableKey)->Apply(Records);

// Baseline: the same start-up with an empty login file.
void BM_StartUpNoLogins(benchmark::State &state) {
  StartUp(state, LoginFile(0), SettingsFile("Hello"), WrongLengthKey, 0, 5);
}
BENCHMARK(BM_StartUpNoLogins)->Apply(Once);

void Lengths(benchmark::internal::Benchmark *b) {
  for (int length : {5 << 16, 5 << 17, 5 << 18, 5 << 19, 5 << 20})
    b->Arg(length);
  b->Complexity(benchmark::oN)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_StartUpLongLastMessage(benchmark::State &state) {
  const int length = int(state.range(0));
  StartUp(state, LoginFile(0), SettingsFile(Unbroken(length)), QByteArray(), 0, length);
}
BENCHMARK(BM_StartUpLongLastMessage)->Apply(Lengths);

// Baseline: the same start-up with a short last message.
void BM_StartUpShortLastMessage(benchmark::State &state) {
  StartUp(state, LoginFile(0), SettingsFile(Unbroken(100)), QByteArray(), 0, 100);
}
BENCHMARK(BM_StartUpShortLastMessage)->Apply(Once);
} // namespace

int main(int argc, char **argv) {
  PrepareHeadless();
  QApplication app(argc, argv);
  Clock::UseTestTime();
  benchmark::Initialize(&argc, argv);
  MsgBoxRecorder boxes;
  Program::EndRecorder ends;
  {
    // The first window starts the browser's own processes, which no later start-up pays for.
    Run warmUp(LoginFile(0), QByteArray(), QByteArray());
    Forms::Load<Form1>();
    Forms::Unload<Form1>();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
