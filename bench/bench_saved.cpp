#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "common/DataFiles.h"
#include "common/SavedMessages.h"
#include "platform/Files.h"

namespace {
// A library of `records` saved messages of about 400 characters each, 4 MB for 10,000.
QString Library(int records) {
  const QString body = QString("Hello all, a new release is out at http://example.org/download. "
                               "Comments welcome | thanks.\r\n")
                           .repeated(3);
  QString text;
  for (int i = 0; i < records; ++i)
    text +=
        SavedMessages::EncodeRecord(body + QString::number(i), "Release " + QString::number(i)) +
        "\r\n";
  return text;
}

void Sizes(benchmark::internal::Benchmark *b) {
  for (int records : {1250, 2500, 5000, 10000, 20000})
    b->Arg(records);
  b->Complexity(benchmark::oN)->MinTime(0.2)->Unit(benchmark::kMillisecond);
}

// Each iteration starts from the same file, so every save meets `records` records.
template <class Step> void OnLibrary(benchmark::State &state, Step step) {
  QTemporaryDir dir;
  const QString path = dir.filePath("messages.txt");
  const QString library = Library(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    Files::WriteAll(path, library);
    state.ResumeTiming();
    if (!step(path))
      state.SkipWithError("the file could not be rewritten");
  }
  state.SetComplexityN(state.range(0));
}

// What SaveMessage runs: read, drop blank lines, append the record, rewrite the file whole.
void BM_SaveMessage(benchmark::State &state) {
  OnLibrary(state, [](const QString &path) {
    return SavedMessages::Save(path, "A new message\r\nof two lines | one bar", "subject");
  });
}
BENCHMARK(BM_SaveMessage)->Apply(Sizes);

// Baseline: reading the same file with the blank-line filter and rewriting it whole.
void BM_ReadAndRewriteBaseline(benchmark::State &state) {
  OnLibrary(state, [](const QString &path) {
    QStringList records;
    if (!DataFiles::ReadRecords(path, &records))
      return false;
    return Files::WriteAll(path, records.join("\r\n") + "\r\n");
  });
}
BENCHMARK(BM_ReadAndRewriteBaseline)->Apply(Sizes);
} // namespace

BENCHMARK_MAIN();
