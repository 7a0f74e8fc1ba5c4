#include <random>

#include "support/MainWindow.h"
#include "templates/globals.h"
#include "templates/xurlEncode.h"

using globals::ConvertMessage;
using globals::Templates;

namespace {

const QString T = QStringLiteral("Read this: ");
const QString L = QStringLiteral("http://forum.example.com/t.php/42");
const QString A = QStringLiteral("joe.bloggs@mail.example.org");

// Each link shows twice, once after the opening piece and once after the middle piece; an address
// takes the mail prefix in its first copy only.
QString Html(const QString &link) { return "<a href='" + link + "'>" + link + "</a>"; }
QString HtmlMail(const QString &a) { return "<a href='mailto:" + a + "'>" + a + "</a>"; }
QString Ubb(const QString &link) { return "[url=" + link + "]" + link + "[/url]"; }
QString EzMail(const QString &a) { return "[link=mailto:" + a + "]" + a + "[/link]"; }

// The built-in templates at their defaults, from an empty store.
class ConvertMessageTest : public TestEnv {
protected:
  // Templates are reloaded in every test, so changes an earlier test made to the shared records do
  // not carry over.
  void SetUp() override {
    TestEnv::SetUp();
    globals::LoadTemplates();
  }
};

// what names the case in failure output; selection is the name looked up among the records.
struct Case {
  const char *what;
  QString input;
  QString selection;
  QString expected;
};

TEST_F(ConvertMessageTest, WrapsLinksAndAddressesInTheSelectedTemplate) {
  const QString capsLink = QStringLiteral("HTTP://Forum.Example.com/X");
  // Only the very last dot of the text stays outside a link or address, while CR, LF, "?", comma,
  // "!" and blank end one anywhere. Addresses are looked for after links are wrapped, so an @
  // inside a link makes the address run from the stop before it (in html the markup's own blank)
  // to the next stop. A selection must equal a Name exactly, in case and blanks.
  const Case cases[] = {
      {"link after text", T + L, "html", T + Html(L)},
      {"final dot stays outside", T + L + ".", "html", T + Html(L) + "."},
      {"link alone", L, "ubb", Ubb(L)},
      {"capitals in the scheme", T + capsLink, "ubb", T + Ubb(capsLink)},
      {"address after text", T + A, "html", T + HtmlMail(A)},
      {"address, final dot", T + A + ".", "ezboard", T + EzMail(A) + "."},
      {"nothing to wrap", "No links. Just words, and more!", "html",
       "No links. Just words, and more!"},
      {"https is no link", T + "https://secure.example.com/x", "ubb",
       T + "https://secure.example.com/x"},
      {"format text", T + L + " " + A, "text", T + L + " " + A},
      {"two final dots keep one inside", T + L + "..", "html", T + Html(L + ".") + "."},
      {"address, two final dots", T + A + "..", "html", T + HtmlMail(A + ".") + "."},
      {"dot before a blank stays inside", T + L + ". Bye", "html", T + Html(L + ".") + " Bye"},
      {"question mark ends a link", T + L + "?id=7", "html", T + Html(L) + "?id=7"},
      {"comma and bang end a link", L + "," + L + "!", "ubb", Ubb(L) + "," + Ubb(L) + "!"},
      {"blank stays behind the markup", T + L + " next", "html", T + Html(L) + " next"},
      {"CR LF stays whole", T + L + "\r\n\r\n", "html", T + Html(L) + "\r\n\r\n"},
      {"lone CR and LF stay", L + "\r" + L + "\n", "ubb", Ubb(L) + "\r" + Ubb(L) + "\n"},
      {"lone @ between blanks", "a @ b", "html", "a " + HtmlMail("@") + " b"},
      {"@ inside a converted link", "see http://u@host/x", "ubb",
       "see [url=mailto:" + Ubb("http://u@host/x") + "]" + Ubb("http://u@host/x") + "[/url]"},
      {"@ inside a link, the markup's blank starts the address", "see http://u@host/x", "html",
       "see <a " + HtmlMail("href='http://u@host/x'>http://u@host/x</a>")},
      {"address at the very start, and the next", A + " or x@y.z", "html",
       HtmlMail(A) + " or " + HtmlMail("x@y.z")},
      {"link already wrapped", "go <a href='" + L + "'>" + L + "</a> now", "html",
       "go <a href='" + Html(L + "'>" + L + "</a>") + " now"},
      {"addresses joined by a comma", "a@b.c,d@e.f", "html",
       HtmlMail("a@b.c") + "," + HtmlMail("d@e.f")},
      {"stop character before the @", "why?me@x.y!", "html", "why?" + HtmlMail("me@x.y") + "!"},
      {"markup characters pass through", "<b>&\"' " + L + "&x=\"1\"<", "html",
       "<b>&\"' " + Html(L + "&x=\"1\"<")},
      {"bare scheme", "http://", "ubb", Ubb("http://")},
      {"bare scheme, final dot", "http://.", "ubb", Ubb("http://") + "."},
      {"empty text", "", "html", ""},
      {"case differs from a Name", T + L, "HTML", T + L},
      {"selection not trimmed", T + L, " html", T + L},
      {"empty selection", T + L + " " + A, "", T + L + " " + A},
  };
  // The failure line names the case and prints the actual output, as EXPECT_EQ alone would not say
  // which row of the table failed.
  for (const Case &c : cases)
    EXPECT_EQ(ConvertMessage(c.input, c.selection), c.expected)
        << c.what << ": " << qPrintable(ConvertMessage(c.input, c.selection));
}

TEST_F(ConvertMessageTest, CustomTemplates) {
  // Record 3 is the first custom one; with every piece empty the text gets each link and address
  // twice, side by side.
  Templates[3] = {"bare", "", "", "", ""};
  EXPECT_EQ(ConvertMessage(T + L, "bare"), T + L + L);
  EXPECT_EQ(ConvertMessage(T + A, "bare"), T + A + A);

  // Naming a record "text" makes that selection convert, unlike the "format text" case, where no
  // record carries the name: the output here is "(" + L + "|" + L + ")" and "(m:" + A + "|" + A +
  // ")".
  Templates[5] = {"text", "(", "|", ")", "m:"};
  EXPECT_EQ(ConvertMessage(T + L + " " + A, "text"),
            T + "(" + L + "|" + L + ") (m:" + A + "|" + A + ")");
}

TEST_F(ConvertMessageTest, LowerIndexWinsAmongEqualNames) {
  // The lookup takes the first matching record from index 0 up, so record 4's "<no>" pieces never
  // show.
  Templates[4] = {"ubb", "<no>", "<no>", "<no>", "<no>"};
  EXPECT_EQ(ConvertMessage(L, "ubb"), Ubb(L));

  Templates[3] = {"dup", "1(", "|", ")", ""};
  Templates[6] = {"dup", "2(", "|", ")", ""};
  EXPECT_EQ(ConvertMessage(L, "dup"), "1(" + L + "|" + L + ")");
}

TEST_F(ConvertMessageTest, EmptyNameNeverMatches) {
  // With record 0's name cleared, an empty selection still matches nothing, and "html" no longer
  // matches any record, so the text passes unchanged.
  Templates[0].Name.clear();
  EXPECT_EQ(ConvertMessage(T + L, ""), T + L);
  EXPECT_EQ(ConvertMessage(T + L, "html"), T + L);
}

class FormatListTest : public MainWindowTest {};

TEST_F(FormatListTest, ConvertsWithWhatTheFormatListShows) {
  Form1 &f = load();
  const struct {
    int index;
    QString typed, expected;
  } cases[] = {
      {1, {}, T + Html(L)},    {2, {}, T + Ubb(L)}, {0, {}, T + L},
      {-1, "ubb", T + Ubb(L)}, {-1, "Ubb", T + L},  {-1, "", T + L},
  };
  // The index cases rely on item 0 being "text", which converts nothing.
  ASSERT_EQ(f.cmbConvert->List(0), "text");
  for (const auto &c : cases) {
    // An index of -1 marks a case typed into the box instead of picked from the list; "Ubb"
    // differs in case from the record's name and so converts nothing.
    if (c.index >= 0)
      f.cmbConvert->SetListIndex(c.index);
    else
      f.cmbConvert->SetText(c.typed);
    EXPECT_EQ(f.ConvertMessage(T + L), c.expected) << qPrintable(f.cmbConvert->Text());
  }
}

// Markers that the random texts never hold, so the markup can be parsed back.
const QChar Open01(0xE001), MailCall(0xE002), Open02(0xE003), Close01(0xE004);

// The characters that end a link or an address; a dot is not one of them.
bool IsStop(QChar c) { return QStringLiteral("\r\n?,! ").contains(c); }
bool IsMarker(QChar c) { return c == Open01 || c == MailCall || c == Open02 || c == Close01; }

// Reads the converted text back: plain characters, link markup (Open01 link Open02 link Close01)
// and address markup (Open01 MailCall address Open02 address Close01, the address made of plain
// characters and link markup). Returns the text with each markup replaced by its first copy,
// checking on the way what every piece of markup must satisfy.
class MarkupReader {
public:
  // Only a reference is kept, so the string must outlive the reader.
  explicit MarkupReader(const QString &s) : s(s) {}

  // readItems stops at the first Open02, so a reading that ends short of the text's end means an
  // Open02 with no markup around it.
  QString readAll() {
    QString plain = readItems(true);
    EXPECT_EQ(i, s.size()) << "stray marker";
    return plain;
  }

private:
  const QString &s;
  // One cursor shared by every method, moved forward as each piece is read.
  qsizetype i = 0;

  // A null QChar past the end compares unequal to every marker, so look-ahead needs no bounds
  // check.
  QChar at(qsizetype k) const { return k < s.size() ? s[k] : QChar(); }

  QString readItems(bool top) {
    QString out, run;
    while (i < s.size() && s[i] != Open02) {
      if (s[i] != Open01) {
        EXPECT_FALSE(IsMarker(s[i])) << "marker out of place at " << i;
        EXPECT_FALSE(top && s[i] == '@') << "unconverted @ at " << i;
        run += s[i];
        out += s[i++];
        continue;
      }
      EXPECT_FALSE(run.contains("http://", Qt::CaseInsensitive)) << "unconverted link";
      run.clear();
      // Address markup must open at the start of the text or right after a stop character; link
      // markup has no such rule.
      EXPECT_TRUE(!top || i == 0 || IsStop(s[i - 1]) || at(i + 1) != MailCall)
          << "address not started after a stop character at " << i;
      const QString plain = readMarkup(top);
      EXPECT_FALSE(top && i == s.size() && plain.endsWith('.')) << "final dot taken in";
      out += plain;
      // Inside an address a link runs to the address's end.
      const bool atEnd = i == s.size() || (i == s.size() - 1 && s[i] == '.');
      // Inside an address a link's markup must be followed straight away by the address's Open02.
      EXPECT_TRUE(top ? atEnd || IsStop(s[i]) : at(i) == Open02)
          << "markup not ended by a stop at " << i;
    }
    EXPECT_FALSE(run.contains("http://", Qt::CaseInsensitive)) << "unconverted link";
    return out;
  }

  // Entered with i on Open01. The first copy is kept raw, nested link markup included, and the
  // second copy must match it character for character; the returned text has nested markup reduced
  // to plain characters.
  QString readMarkup(bool top) {
    ++i;
    const bool address = at(i) == MailCall;
    if (address) {
      EXPECT_TRUE(top) << "address markup nested at " << i;
      ++i;
    }
    const qsizetype firstBegin = i;
    const QString plain = address ? readItems(false) : readLink();
    const QStringView first = QStringView(s).mid(firstBegin, i - firstBegin);
    EXPECT_EQ(at(i), Open02);
    ++i;
    EXPECT_EQ(QStringView(s).mid(i, first.size()), first) << "copies differ at " << i;
    i += first.size();
    EXPECT_EQ(at(i), Close01);
    ++i;
    // A top-level link holding an @ should have been taken into an address, as in the "@ inside a
    // converted link" case.
    if (address)
      EXPECT_TRUE(plain.contains('@'));
    else
      EXPECT_FALSE(top && plain.contains('@')) << "link with @ not taken up as an address";
    for (QChar c : plain)
      EXPECT_FALSE(IsStop(c)) << "stop character inside markup";
    return plain;
  }

  QString readLink() {
    const qsizetype begin = i;
    // The link runs to the next marker, since none of the random parts holds one.
    while (i < s.size() && !IsMarker(s[i]))
      ++i;
    const QString link = s.mid(begin, i - begin);
    EXPECT_TRUE(link.startsWith("http://", Qt::CaseInsensitive)) << qPrintable(link);
    return link;
  }
};

TEST(ConvertLinksTest, RandomTextsKeepEveryCharacterAndWrapEveryLinkAndAddress) {
  // Parts mix schemes in both cases, https, addresses, lone @, dots, every stop character and
  // pieces of markup, so joined at random they hit the edges the table covers.
  const char *const parts[] = {
      "http://", "HtTp://", "https://", "x.org/p", "a@b.c", "@",  "@@", "word", ".",
      "..",      " ",       "\r\n",     "\r",      "\n",    "?",  ",",  "!",    "<a href='",
      "'>",      "</a>",    "[url=",    "]",       "&",     "\"", "/",  ":",    "é"};
  // A fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> pick(0, std::size(parts) - 1), length(0, 40);
  for (int n = 0; n < 3000; ++n) {
    QString input;
    for (int k = length(rng); k > 0; --k)
      input += QString::fromUtf8(parts[pick(rng)]);
    // ConvertLinks takes the opening, middle, closing and mail pieces in this order.
    const QString out = xurlEncode::ConvertLinks(input, Open01, Open02, Close01, MailCall);
    EXPECT_EQ(MarkupReader(out).readAll(), input)
        << qPrintable(input) << " gave " << qPrintable(out);
    // The run stops at the first text that fails rather than reporting up to 3000 of them.
    if (HasFailure())
      return;
  }
}

} // namespace
