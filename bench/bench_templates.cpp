#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "common/Settings.h"
#include "main/Form1.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/MsgBox.h"
#include "platform/Program.h"
#include "platform/UserConfig.h"
#include "support/Headless.h"
#include "templates/frmCustom.h"

namespace {
// A data folder and a settings file of their own, with the main window and the template editor
// loaded on them, as the user has them when clicking "Save and Close".
class Editor {
public:
  Editor() {
    DataFolder::SetForTesting(data.path());
    UserConfig::SetForTesting(config.path());
    Forms::Load<Form1>();
    editor = &Forms::Show<frmCustom>();
  }
  ~Editor() {
    Forms::Unload<frmCustom>();
    Forms::Unload<Form1>();
    DataFolder::SetForTesting(QString());
    UserConfig::SetForTesting(QString());
  }
  frmCustom *editor;

private:
  QTemporaryDir data, config;
};

// Every iteration stores an edited custom row, so the file's content changes each time.
void BM_SaveAndClose(benchmark::State &state) {
  Editor run;
  MsgBoxRecorder boxes;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    run.editor->Show();
    run.editor->txtName[3]->SetText(QStringLiteral("custom %1").arg(++n));
    state.ResumeTiming();
    run.editor->Command1->click();
  }
  if (!boxes.boxes.isEmpty() || run.editor->Visible() ||
      Settings::Get("data", "cust01Name", QString()) != QStringLiteral("custom %1").arg(n))
    state.SkipWithError("the templates were not stored");
}
BENCHMARK(BM_SaveAndClose)->MinTime(1.0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: one rewrite of the same settings file, as storing one key makes it.
void BM_OneRewriteBaseline(benchmark::State &state) {
  Editor run;
  run.editor->Command1->click(); // the file holds all 40 keys, as above
  int n = 0;
  for (auto _ : state)
    if (!Settings::Save("data", "lastSubject", QStringLiteral("subject %1").arg(++n)))
      state.SkipWithError("the settings file could not be written");
}
BENCHMARK(BM_OneRewriteBaseline)->MinTime(1.0)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv) {
  PrepareHeadless();
  QApplication app(argc, argv);
  Clock::UseTestTime();
  benchmark::Initialize(&argc, argv);
  Program::EndRecorder ends;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
