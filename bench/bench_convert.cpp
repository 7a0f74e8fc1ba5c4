#include <benchmark/benchmark.h>

#include "templates/xurlEncode.h"

namespace {

// A message of about size characters with a link or an address every 100 characters or so.
QString Message(int size) {
  const QString filler = QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing. ");
  QString text;
  text.reserve(size + 200);
  for (int n = 0; text.size() < size; ++n) {
    text += filler;
    text += n % 2 ? QStringLiteral("http://forum.example.com/t.php?id=%1 ").arg(n)
                  : QStringLiteral("user%1@mail.example.org, ").arg(n);
  }
  return text + QStringLiteral("\r\n\r\n");
}

void BM_ConvertLinks(benchmark::State &state) {
  const QString text = Message(int(state.range(0)));
  const QString open01 = "<a href='", open02 = "'>", close01 = "</a>", mail = "mailto:";
  for (auto _ : state)
    benchmark::DoNotOptimize(xurlEncode::ConvertLinks(text, open01, open02, close01, mail));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * text.size() * sizeof(QChar));
}
BENCHMARK(BM_ConvertLinks)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 20)
    ->MinTime(0.1)
    ->Complexity(benchmark::oN);

// The baseline: one search through the same text for what it does not hold.
void BM_IndexOfBaseline(benchmark::State &state) {
  const QString text = Message(int(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(text.indexOf(QStringLiteral("https://"), 0, Qt::CaseInsensitive));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * text.size() * sizeof(QChar));
}
BENCHMARK(BM_IndexOfBaseline)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 20)
    ->MinTime(0.1)
    ->Complexity(benchmark::oN);

// One address as long as the message, with no stop character: the scans must not go quadratic.
void BM_ConvertOneLongAddress(benchmark::State &state) {
  const QString text = QString(int(state.range(0)), QLatin1Char('a')) + "@" +
                       QString(int(state.range(0)), QLatin1Char('@'));
  for (auto _ : state)
    benchmark::DoNotOptimize(xurlEncode::ConvertLinks(text, "[", "|", "]", "m:"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConvertOneLongAddress)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 19)
    ->MinTime(0.1)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
