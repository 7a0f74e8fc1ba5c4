/*
 * Unit tests of HttpRules. SplitAddress and BuildRequest turn an address into a GET request, or
 * into none when the address would add header lines. ResponseCounter takes arrivals one by one: it
 * finds the blank line ending the head across any split, reads the Content-Length value and counts
 * the bytes after it. ProgressText, StoredSize and SearchText turn those counts and stored entries
 * into text and back. Feed ties the counter to ProgressText so each test can see which arrivals
 * made a progress text due.
 */
#include <gtest/gtest.h>

#include "support/QtPrinters.h"
#include "watcher/HttpRules.h"

using namespace HttpRules;

TEST(HttpRules, RequestFollowsTheAddress) {
  struct Case {
    QString address;
    QByteArray request;
  };
  const Case cases[] = {
      {"http://forum.example/t/view.php?id=12&p=3",
       "GET /t/view.php?id=12&p=3 HTTP/1.1\r\nHost: forum.example\r\nConnection: close\r\n"
       "Accept: */*\r\n\r\n"},
      {"http://forum.example",
       "GET / HTTP/1.1\r\nHost: forum.example\r\nConnection: close\r\nAccept: */*\r\n\r\n"},
      {"forum.example:8080/a/b",
       "GET /a/b HTTP/1.1\r\nHost: forum.example:8080\r\nConnection: close\r\nAccept: */*\r\n\r\n"},
      // Only the exact lower-case scheme is dropped; anything else stays in the host text.
      {"HTTP://forum.example/x",
       "GET //forum.example/x HTTP/1.1\r\nHost: HTTP:\r\nConnection: close\r\nAccept: */*\r\n\r\n"},
      {"https://forum.example/x", "GET //forum.example/x HTTP/1.1\r\nHost: https:\r\nConnection: "
                                  "close\r\nAccept: */*\r\n\r\n"},
  };
  for (const Case &c : cases) {
    const auto request = BuildRequest(SplitAddress(c.address));
    ASSERT_TRUE(request) << c.address.toStdString();
    EXPECT_EQ(*request, c.request) << c.address.toStdString();
  }
}

TEST(HttpRules, AnAddressThatWouldAddHeaderLinesBuildsNoRequest) {
  // A CR, LF, space, tab or DEL anywhere in the address makes BuildRequest return no value.
  for (const QString &address : QStringList{
           "http://forum.example/t?id=1\r\nX-Injected: 1", "http://forum.example/a b",
           "http://forum.example/a\tb", "http://forum.ex\nample/", "http://forum.example/a\x7f"}) {
    EXPECT_FALSE(BuildRequest(SplitAddress(address))) << address.toStdString();
  }
}

namespace {
const QByteArray Head800 = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 800\r\n"
                           "Connection: close\r\n\r\n";

// Feeds the pieces one arrival each; returns the progress texts that were due.
QStringList Feed(ResponseCounter &counter, const QList<QByteArray> &pieces) {
  QStringList texts;
  // Arrive returns whether this arrival makes a progress text due. When ProgressText gives no
  // value, the text recorded is "(kept)".
  for (const QByteArray &piece : pieces)
    if (counter.Arrive(piece, piece.size()))
      texts << ProgressText(counter.Bytes(), counter.Length()).value_or("(kept)");
  return texts;
}
} // namespace

TEST(HttpRules, BodyCountAndProgressWhateverThePieces) {
  const QByteArray body(500, 'x');
  const QByteArray whole = Head800 + body;
  struct Case {
    const char *name;
    QList<QByteArray> pieces;
    QStringList texts;
  };
  QList<QByteArray> bytewise;
  for (char c : whole)
    bytewise << QByteArray(1, c);
  // blank is the offset of "\r\n\r\n". left(blank + 2) ends between its two CR LF pairs, and
  // left(blank + 1) ends between the first CR and its LF.
  const qsizetype blank = Head800.indexOf("\r\n\r\n");
  // However the blank line is split, the body count is 500 of 800. A whole answer in one arrival
  // makes no text due, and each split case makes exactly one.
  const Case cases[] = {
      {"one piece", {whole}, {}},
      {"head then body", {Head800, body}, {"Downloaded 500 from 800 (62%)"}},
      {"blank line split",
       {whole.left(blank + 2), whole.mid(blank + 2, 100), whole.mid(blank + 102)},
       {"Downloaded 500 from 800 (62%)"}},
      {"blank line split after one byte",
       {whole.left(blank + 1), whole.mid(blank + 1, 3), whole.mid(blank + 4)},
       {"Downloaded 500 from 800 (62%)"}},
  };
  for (const Case &c : cases) {
    ResponseCounter counter;
    const QStringList texts = Feed(counter, c.pieces);
    EXPECT_TRUE(counter.HeadersSeen()) << c.name;
    EXPECT_EQ(counter.Bytes(), 500) << c.name;
    EXPECT_EQ(counter.Length(), 800) << c.name;
    EXPECT_EQ(texts, c.texts) << c.name;
  }
  ResponseCounter counter;
  // Head bytes one at a time make no text due. Each of the 500 body bytes makes one, from "1 from
  // 800 (0%)" up to 62%.
  const QStringList texts = Feed(counter, bytewise);
  EXPECT_EQ(counter.Bytes(), 500);
  EXPECT_EQ(texts.size(), 500);
  EXPECT_EQ(texts.first(), "Downloaded 1 from 800 (0%)");
  EXPECT_EQ(texts.last(), "Downloaded 500 from 800 (62%)");
}

TEST(HttpRules, HeaderBlockEndingAtPosition97LeavesTheRestAsBody) {
  QByteArray response = "HTTP/1.1 200 OK\r\nX-Pad: ";
  // The padding puts "\r\n\r\n" at offset 96, so the body starts at 100 and a 1000-byte answer
  // holds 900 body bytes. The split at 50 falls inside the head.
  response += QByteArray(96 - response.size(), 'p') + "\r\n\r\n";
  ASSERT_EQ(response.indexOf("\r\n\r\n"), 96);
  response += QByteArray(1000 - response.size(), 'b');
  ResponseCounter counter;
  Feed(counter, {response.left(50), response.mid(50)});
  EXPECT_EQ(counter.Bytes(), 900);
}

TEST(HttpRules, ContentLengthIsReadOnlyAsWritten) {
  // Only the exact spelling "Content-Length: " is read; a lowercase name gives length 0 and the
  // bytes-only text.
  ResponseCounter lower;
  EXPECT_EQ(Feed(lower, {"HTTP/1.1 200 OK\r\ncontent-length: 600\r\n\r\n", QByteArray(300, 'x')}),
            QStringList{"Downloaded 300 bytes"});
  ResponseCounter exact;
  EXPECT_EQ(Feed(exact, {"HTTP/1.1 200 OK\r\nContent-Length: 600\r\n\r\n", QByteArray(300, 'x')}),
            QStringList{"Downloaded 300 from 600 (50%)"});
  // Without the space after the colon the value is not read either, so the 3 body bytes show as a
  // plain count.
  ResponseCounter noBlank;
  EXPECT_EQ(Feed(noBlank, {"HTTP/1.1 200 OK\r\nContent-Length:600\r\n\r\n", "abc"}),
            QStringList{"Downloaded 3 bytes"});
  // The first line naming the header decides, even when another one follows.
  ResponseCounter first;
  // The first line containing "Content-Length" is the X- note with a value that is no number.
  // Length stays 0, and the real header after it is ignored.
  Feed(first, {"HTTP/1.1 200 OK\r\nX-Content-Length-Note: many\r\nContent-Length: 5\r\n\r\n"});
  EXPECT_EQ(first.Length(), 0);
  // Lengths beyond 32 bits are kept.
  ResponseCounter big;
  // 6000000000 is beyond 2^32, so it checks that the length is not cut to 32 bits.
  Feed(big, {"HTTP/1.1 200 OK\r\nContent-Length: 6000000000\r\n\r\n"});
  EXPECT_EQ(big.Length(), Q_INT64_C(6000000000));
}

TEST(HttpRules, AResponseWithoutABlankLineCountsEveryByteInBoundedMemory) {
  ResponseCounter counter;
  const QByteArray chunk(1 << 20, 'y');
  for (int i = 0; i < 8; ++i)
    counter.Arrive(chunk, chunk.size());
  EXPECT_FALSE(counter.HeadersSeen());
  EXPECT_EQ(counter.Bytes(), 8 << 20);
  // The blank line may still come, split across two arrivals, after megabytes of head.
  counter.Arrive("\r\n", 2);
  counter.Arrive("\r\nbody", 6);
  EXPECT_TRUE(counter.HeadersSeen());
  // Once the blank line is found, the count restarts with the body, here the 4 bytes of "body".
  EXPECT_EQ(counter.Bytes(), 4);
}

TEST(HttpRules, ProgressText) {
  EXPECT_EQ(ProgressText(500, 800), "Downloaded 500 from 800 (62%)");
  EXPECT_EQ(ProgressText(300, 600), "Downloaded 300 from 600 (50%)");
  EXPECT_EQ(ProgressText(15, 200), "Downloaded 15 from 200 (8%)");   // 7.5 to the even 8
  EXPECT_EQ(ProgressText(25, 1000), "Downloaded 25 from 1000 (2%)"); // 2.5 to the even 2
  // A count above the total is not clamped: 900 of 300 shows 300%.
  EXPECT_EQ(ProgressText(900, 300), "Downloaded 900 from 300 (300%)");
  // With total 0 the text gives only the count, even past 32 bits.
  EXPECT_EQ(ProgressText(42, 0), "Downloaded 42 bytes");
  EXPECT_EQ(ProgressText(Q_INT64_C(5000000000), 0), "Downloaded 5000000000 bytes");
  EXPECT_FALSE(ProgressText(40000, 100)); // 40000 % does not fit 16 bits
}

TEST(HttpRules, StoredSize) {
  // Only plain decimal digits are accepted, up to 64-bit values. Empty, NotMeasured, spaces, a
  // sign, an exponent or letters give no value.
  EXPECT_EQ(StoredSize("0"), 0);
  EXPECT_EQ(StoredSize("6000000000"), Q_INT64_C(6000000000));
  for (const QString &entry : QStringList{"", NotMeasured, " 12", "12 ", "-3", "1e3", "abc"})
    EXPECT_FALSE(StoredSize(entry)) << entry.toStdString();
}

TEST(HttpRules, SearchTextIsTheFirstLineUpToItsFirstTag) {
  struct Case {
    QString inserted, search;
  };
  // The cases show the text ending at the first CR, LF or "<" from its second character on. So
  // "<b>Bold</b> start" keeps its leading tag, and "\r\nafter" keeps only its "\r".
  const Case cases[] = {
      {"Thanks all for the help\r\n\r\n", "Thanks all for the help"},
      {"See <b>this</b> one\r\nline two", "See "},
      {"<b>Bold</b> start\r\nnext", "<b>Bold</b> start"},
      {"\r\nafter an empty line", "\r"},
      {"one\rtwo<b>", "one"},
      {"one\ntwo", "one"},
      {"whole text", "whole text"},
      {"", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(SearchText(c.inserted), c.search) << c.inserted.toStdString();
}
