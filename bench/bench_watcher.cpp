#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "main/Form1.h"
#include "platform/DataFolder.h"
#include "platform/EventQueue.h"
#include "platform/MsgBox.h"
#include "platform/Program.h"
#include "platform/TcpClient.h"
#include "platform/UserConfig.h"
#include "support/Headless.h"
#include "watcher/HttpRules.h"

// The reply watcher against a server on this machine, each measured beside a bare socket client
// that sends the same requests to the same server and only counts what comes back.
namespace {

constexpr int Threads = 200;
constexpr qint64 PageBytes = 100 * 1024;
constexpr qint64 HugeBytes = qint64(1) << 30;
// How long a held handler (a modal box, a document call) keeps the program from taking data.
constexpr int HoldMs = 3000;

// Runs the event loop for ms of real time.
void RunFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Answers /huge with HugeBytes made up as they are sent, never holding more than a few chunks,
// and every other path with a page of PageBytes; then closes.
class PageServer : public QObject {
public:
  PageServer() : page(PageBytes, 'p'), chunk(256 * 1024, 'h') {
    connect(&server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket *socket = server.nextPendingConnection())
        serve(socket);
    });
    server.listen(QHostAddress::LocalHost, 0);
  }
  QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
  quint16 port() const { return server.serverPort(); }
  QString address(const QString &path) const { return "http://" + host() + path; }

private:
  static QByteArray Head(qint64 length) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
           QByteArray::number(length) + "\r\nConnection: close\r\n\r\n";
  }

  void serve(QTcpSocket *socket) {
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto head = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
      *head += socket->readAll();
      if (!head->contains("\r\n\r\n"))
        return;
      const bool huge = head->startsWith("GET /huge ");
      QObject::disconnect(socket, &QTcpSocket::readyRead, socket, nullptr);
      if (huge)
        sendHuge(socket);
      else {
        socket->write(Head(PageBytes));
        socket->write(page);
        socket->disconnectFromHost();
      }
    });
  }

  void sendHuge(QTcpSocket *socket) {
    socket->write(Head(HugeBytes));
    auto left = std::make_shared<qint64>(HugeBytes);
    auto refill = [this, socket, left] {
      while (*left > 0 && socket->bytesToWrite() < 4 * chunk.size()) {
        const qint64 n = qMin<qint64>(*left, chunk.size());
        socket->write(chunk.constData(), n);
        *left -= n;
      }
      if (*left == 0) {
        *left = -1;
        socket->disconnectFromHost();
      }
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, refill);
    refill();
  }

  QTcpServer server;
  const QByteArray page;
  const QByteArray chunk;
};

PageServer *pages = nullptr;
QTemporaryDir *dataDir = nullptr;
QTemporaryDir *configDir = nullptr;

QString ThreadPath(int i) { return QStringLiteral("/t%1").arg(i); }

// Fetches each address in turn with a bare socket: connect, send the program's request, count
// the bytes until the server closes. Returns the bytes received. With holdMs, the client reads
// nothing for that long after the first data, its socket's buffer as large as the program's.
qint64 BareFetch(const QStringList &addresses, int holdMs = 0) {
  QEventLoop loop;
  QTcpSocket socket;
  qint64 total = 0;
  int next = 0;
  HttpRules::Target target;
  const auto start = [&] {
    if (next == addresses.size()) {
      loop.quit();
      return;
    }
    target = HttpRules::SplitAddress(addresses[next++]);
    socket.connectToHost(QHostAddress::LocalHost, pages->port());
  };
  QObject::connect(&socket, &QTcpSocket::connected,
                   [&] { socket.write(*HttpRules::BuildRequest(target)); });
  QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
    if (holdMs > 0) {
      socket.setReadBufferSize(TcpClient::WaitingLimit / 2);
      RunFor(std::exchange(holdMs, 0));
      socket.setReadBufferSize(0);
    }
    total += socket.readAll().size();
  });
  QObject::connect(&socket, &QTcpSocket::disconnected, [&] {
    total += socket.readAll().size();
    socket.close();
    start();
  });
  QObject::connect(&socket, &QTcpSocket::errorOccurred, [&](QAbstractSocket::SocketError e) {
    if (e != QAbstractSocket::RemoteHostClosedError) {
      std::fprintf(stderr, "bare client: %s\n", qPrintable(socket.errorString()));
      loop.quit();
    }
  });
  start();
  loop.exec();
  return total;
}

Form1 &Window() {
  static Form1 *form = [] {
    Form1 &f = Forms::Load<Form1>();
    // The browser's first page (the website, out of reach here) must settle before timing.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (f.StatusBar1->PanelText(1) == QLatin1String("Complete"))
        loop.quit();
    });
    poll.start(10);
    loop.exec();
    return &f;
  }();
  return *form;
}

// Runs the event loop until the client has closed and the program's handler for it has run.
void RunUntilClosed(TcpClient *client, const std::function<bool()> &done) {
  QEventLoop loop;
  const auto check = [&] {
    if (done())
      loop.quit();
  };
  // Connected after the program's own handlers, so these run after them.
  const auto closed = QObject::connect(client, &TcpClient::Closed, &loop, check);
  const auto failed = QObject::connect(client, &TcpClient::Error, &loop, [&] { loop.quit(); });
  loop.exec();
  QObject::disconnect(closed);
  QObject::disconnect(failed);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_BareClientOver200Threads(benchmark::State &state) {
  QStringList addresses;
  for (int i = 0; i < Threads; ++i)
    addresses << pages->address(ThreadPath(i));
  qint64 bytes = 0;
  for (auto _ : state) {
    bytes = BareFetch(addresses);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_BareClientOver200Threads)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CheckRunOver200Threads(benchmark::State &state) {
  Form1 &form = Window();
  form.lstPosts->Clear();
  form.lstSizes->Clear();
  for (int i = 0; i < Threads; ++i) {
    form.lstPosts->AddItem(pages->address(ThreadPath(i)));
    form.lstSizes->AddItem(QStringLiteral("%1").arg(PageBytes - 1000));
  }
  const auto finished = [&] { return form.StatusBar1->PanelText(1).startsWith("finished"); };
  for (auto _ : state) {
    form.cmdReplies->click();
    RunUntilClosed(form.wscPosts, finished);
    if (!finished())
      state.SkipWithError("the check run did not finish");
  }
  if (form.lstNew->ListCount() != Threads)
    state.SkipWithError("the check run missed threads");
  state.SetBytesProcessed(state.iterations() * Threads * PageBytes);
}
BENCHMARK(BM_CheckRunOver200Threads)->UseRealTime()->Unit(benchmark::kMillisecond);

// Peak resident memory growth while fn runs, in bytes: the peak is reset first where the system
// allows it, else the peak so far counts too (an overstatement, never an understatement).
qint64 PeakGrowth(const std::function<void()> &fn) {
  const auto field = [](const char *name) {
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
      if (line.startsWith(name))
        return line.mid(qstrlen(name)).trimmed().split(' ').value(0).toLongLong() * 1024;
    return qint64(0);
  };
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QFile clear("/proc/self/clear_refs");
  if (clear.open(QIODevice::WriteOnly))
    clear.write("5");
  clear.close();
  const qint64 before = field("VmRSS:");
  fn();
  return field("VmHWM:") - before;
}

// The bare client drains the huge page; with holdMs it reads nothing for that long after the
// first data, as a held program takes nothing.
void BareHuge(benchmark::State &state, int holdMs) {
  qint64 growth = 0, bytes = 0;
  for (auto _ : state)
    growth = PeakGrowth([&] { bytes = BareFetch({pages->address("/huge")}, holdMs); });
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["peak_growth_MB"] = double(growth) / (1 << 20);
}

// The measuring client fetches the huge page; with holdMs its first arrival is followed by a
// hold that long, as a modal box shown from a handler holds it, while the server sends as fast
// as it may.
void MeasureHuge(benchmark::State &state, int holdMs) {
  Form1 &form = Window();
  const QString address = pages->address("/huge");
  form.lstPosts->Clear();
  form.lstSizes->Clear();
  form.lstPosts->AddItem(address);
  form.lstSizes->AddItem(HttpRules::NotMeasured);
  qint64 growth = 0;
  for (auto _ : state) {
    bool held = holdMs == 0;
    // Connected after the fetcher's own handler, so the first data has been taken.
    const auto hold = QObject::connect(form.wscSizes, &TcpClient::DataArrival, [&] {
      if (std::exchange(held, true))
        return;
      EventQueue::Hold holding;
      RunFor(holdMs);
    });
    growth = PeakGrowth([&] {
      form.MeasurePost(address, 0);
      RunUntilClosed(form.wscSizes, [] { return true; });
    });
    QObject::disconnect(hold);
  }
  if (form.lstSizes->List(0) != QString::number(HugeBytes))
    state.SkipWithError(("measured " + form.lstSizes->List(0)).toStdString().c_str());
  state.SetBytesProcessed(state.iterations() * HugeBytes);
  state.counters["peak_growth_MB"] = double(growth) / (1 << 20);
}

void BM_BareClientDrains1GB(benchmark::State &state) { BareHuge(state, 0); }
BENCHMARK(BM_BareClientDrains1GB)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MeasurePost1GB(benchmark::State &state) { MeasureHuge(state, 0); }
BENCHMARK(BM_MeasurePost1GB)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BareClientHeld1GB(benchmark::State &state) { BareHuge(state, HoldMs); }
BENCHMARK(BM_BareClientHeld1GB)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MeasurePostHeld1GB(benchmark::State &state) { MeasureHuge(state, HoldMs); }
BENCHMARK(BM_MeasurePostHeld1GB)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Prints each program figure against its baseline after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  // The median when runs are repeated, else the one run.
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Iteration && !medians.count(name))
        times[name] = run.GetAdjustedRealTime();
      else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times[name] = run.GetAdjustedRealTime();
        medians.insert(name);
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto ratio = [this](const char *program, const char *baseline) {
      const auto p = times.find(program), b = times.find(baseline);
      if (p != times.end() && b != times.end() && b->second > 0)
        std::printf("%s / %s = %.2f\n", program, baseline, p->second / b->second);
    };
    ratio("BM_CheckRunOver200Threads/real_time", "BM_BareClientOver200Threads/real_time");
    ratio("BM_MeasurePost1GB/iterations:1/real_time",
          "BM_BareClientDrains1GB/iterations:1/real_time");
    ratio("BM_MeasurePostHeld1GB/iterations:1/real_time",
          "BM_BareClientHeld1GB/iterations:1/real_time");
  }
  std::map<std::string, double> times;
  std::set<std::string> medians;
};

} // namespace

int main(int argc, char **argv) {
  PrepareHeadless();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  // The window works on a data folder and settings of its own; no box is ever shown.
  dataDir = new QTemporaryDir;
  configDir = new QTemporaryDir;
  DataFolder::SetForTesting(dataDir->path());
  UserConfig::SetForTesting(configDir->path());
  MsgBoxRecorder boxes;
  Program::EndRecorder ends;
  pages = new PageServer;
  TcpClient::RedirectForTests(pages->host(), pages->port());
  // Baselines run with the window and its browser up too, as the program's runs do.
  Window();

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const MsgBoxRecorder::Box &box : boxes.boxes)
    std::fprintf(stderr, "message box: %s\n", qPrintable(box.prompt));

  Forms::Unload<Form1>();
  EventQueue::Close();
  delete pages;
  DataFolder::SetForTesting(QString());
  UserConfig::SetForTesting(QString());
  delete configDir;
  delete dataDir;
  benchmark::Shutdown();
  return 0;
}
