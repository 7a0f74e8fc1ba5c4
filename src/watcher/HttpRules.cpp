/*
 * Helpers that fetch a page and report on it, with no socket of their own. A typed address is
 * split into host and path. A GET request is built only when neither part holds a blank or a
 * control character. After Reset, a ResponseCounter is fed each read in order: it finds the end of
 * the headers even when that end is split across reads, then keeps only the body count and the
 * content length, which ProgressText turns into status text.
 */
#include "watcher/HttpRules.h"

#include <cmath>
#include <limits>

namespace HttpRules {

const QString NotMeasured = QStringLiteral("-");

Target SplitAddress(const QString &address) {
  QString rest = address;
  if (rest.startsWith(QLatin1String("http://"), Qt::CaseSensitive))
    rest = rest.mid(7);
  const qsizetype slash = rest.indexOf(u'/');
  if (slash < 0)
    return {rest, QStringLiteral("/")};
  return {rest.left(slash), rest.mid(slash)};
}

namespace {
bool IsSafe(const QString &text) {
  // Rejects C0 controls, the blank, DEL, other control characters such as the C1 range, and any
  // further character Qt counts as space; an empty text passes.
  for (const QChar c : text)
    if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control ||
        c.isSpace())
      return false;
  return true;
}
} // namespace

std::optional<QByteArray> BuildRequest(const Target &target) {
  if (!IsSafe(target.host) || !IsSafe(target.path))
    return std::nullopt;
  return "GET " + target.path.toUtf8() + " HTTP/1.1\r\n" + "Host: " + target.host.toUtf8() +
         "\r\n" + "Connection: close\r\n" + "Accept: */*\r\n" + "\r\n";
}

void ResponseCounter::Reset() { *this = ResponseCounter(); }

bool ResponseCounter::Arrive(const QByteArray &data, qint64 n) {
  bytes_ += n;
  if (headersSeen_)
    return true;
  if (head_.size() < HeadLimit)
    head_ += data.left(HeadLimit - head_.size());
  // The blank line is four bytes, so at most three of them can lie in earlier arrivals; keeping
  // the last three bytes lets a blank line split across arrivals be found.
  const QByteArray window = tail_ + data;
  const qsizetype at = window.indexOf("\r\n\r\n");
  if (at < 0) {
    received_ += data.size();
    tail_ = window.right(3);
    return false;
  }
  // Where the blank line begins, counted from the first byte of the response.
  const qint64 headerEnd = received_ - tail_.size() + at;
  headersSeen_ = true;
  // Example: arrivals "AB\r\n\r" then "\nXY" first leave received_ at 5 and tail_ as "\r\n\r"; the
  // blank line then sits at 0 of the window, so headerEnd is 5 - 3 + 0 = 2 and bytes_ drops from 8
  // to 8 - 6 = 2, the body "XY".
  bytes_ -= headerEnd + 4;
  readLength(headerEnd);
  head_.clear();
  tail_.clear();
  return false;
}

// Takes the first kept line containing "Content-Length" anywhere, case mattering, and parses what
// follows its first space; a line with no space or no number leaves length_ as it was, and no
// later line is tried.
void ResponseCounter::readLength(qint64 headerEnd) {
  QByteArray block = head_.left(headerEnd);
  if (block.size() < headerEnd) {
    // Only the first HeadLimit bytes were kept: read whole lines only.
    const qsizetype lastEnd = block.lastIndexOf("\r\n");
    block.truncate(lastEnd < 0 ? 0 : lastEnd);
  }
  qsizetype start = 0;
  // The bound lets a last line lacking CR LF be read; an empty block yields one empty line and
  // ends.
  while (start <= block.size()) {
    qsizetype end = block.indexOf("\r\n", start);
    if (end < 0)
      end = block.size();
    const QByteArray line = block.mid(start, end - start);
    if (line.contains("Content-Length")) {
      const qsizetype blank = line.indexOf(' ');
      if (blank >= 0) {
        bool ok = false;
        const qint64 value = line.mid(blank + 1).trimmed().toLongLong(&ok);
        if (ok)
          length_ = value;
      }
      return;
    }
    start = end + 2;
  }
}

std::optional<QString> ProgressText(qint64 n, qint64 L) {
  if (L < 1)
    return QStringLiteral("Downloaded %1 bytes").arg(n);
  // Rounds halves to the even neighbour, as the default rounding mode does.
  const double p = std::nearbyint(double(n) / (double(L) / 100.0));
  // Example: n 3 and L 200 give 1.5, shown as 2%; n 1 and L 200 give 0.5, shown as 0%; n 400000
  // and L 1 give 40000000, past 32767, so no text.
  if (!(p >= std::numeric_limits<short>::min() && p <= std::numeric_limits<short>::max()))
    return std::nullopt;
  return QStringLiteral("Downloaded %1 from %2 (%3%)").arg(n).arg(L).arg(qint64(p));
}

std::optional<qint64> StoredSize(const QString &entry) {
  if (entry.isEmpty())
    return std::nullopt;
  // Only ASCII digits pass, so signs and blanks fail; a digit run too big for qint64 fails the
  // conversion and gives none, and "007" gives 7.
  for (const QChar c : entry)
    if (c < u'0' || c > u'9')
      return std::nullopt;
  bool ok = false;
  const qint64 value = entry.toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString SearchText(const QString &insertedMessage) {
  qsizetype cut = insertedMessage.size();
  for (const QString &delimiter :
       {QStringLiteral("\r\n"), QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("<")}) {
    const qsizetype at = insertedMessage.indexOf(delimiter); // 0-based: q - 1
    // A delimiter first met at 0 is skipped, not sought again: "\r\nabc<x" is cut at the "\n" at 1
    // and gives "\r".
    if (at >= 1 && at < cut)
      cut = at;
  }
  return insertedMessage.left(cut);
}

} // namespace HttpRules
