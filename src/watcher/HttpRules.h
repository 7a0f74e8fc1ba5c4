#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The reply watcher's rules that need no socket: where a thread's page is asked for, how the
// answer is counted, what the status bar says about it, and what the auto-watch looks for.
namespace HttpRules {

struct Target {
  QString host;
  QString path;
};

// Drops a leading "http://" (lower case only) and splits at the first "/"; no "/" gives "/".
Target SplitAddress(const QString &address);

// The request for a target, or nothing when host or path holds a blank or a control character
// (which would end the request line or add lines of its own).
std::optional<QByteArray> BuildRequest(const Target &target);

// Counts a response as it arrives. Until the blank line that ends the header block has come, every
// byte counts; the arrival that brings it takes the header block off the count and reads the
// content length. After that only the count of bytes is kept. Memory stays bounded whatever the
// size of the response: a header block is read for its content length up to HeadLimit bytes.
class ResponseCounter {
public:
  static constexpr int HeadLimit = 64 * 1024;

  void Reset();
  // One arrival of n bytes; data is what was read with it. True when the progress text is due
  // (the header block was complete before this arrival).
  bool Arrive(const QByteArray &data, qint64 n);

  bool HeadersSeen() const { return headersSeen_; }
  qint64 Bytes() const { return bytes_; }
  qint64 Length() const { return length_; }

private:
  void readLength(qint64 headerEnd);

  bool headersSeen_ = false;
  qint64 bytes_ = 0;
  qint64 length_ = 0;
  qint64 received_ = 0; // bytes seen before the header block ended
  QByteArray head_;     // the first bytes of the response, up to HeadLimit
  QByteArray tail_;     // the last bytes seen, so a blank line split across arrivals is found
};

// Panel 3's progress text for n body bytes of a page of content length L, or nothing when the
// percentage does not fit a 16-bit integer (the panel then keeps its text).
std::optional<QString> ProgressText(qint64 n, qint64 L);

// A stored size: decimal digits only. Anything else, the not-measured mark included, is none.
std::optional<qint64> StoredSize(const QString &entry);
// The mark of a watched thread that has no stored size yet.
extern const QString NotMeasured;

// The part of an inserted message that the auto-watch looks for: its text up to the earliest of
// the first CR LF, CR, LF and "<", where a first occurrence at the very start cuts nothing.
QString SearchText(const QString &insertedMessage);

} // namespace HttpRules
