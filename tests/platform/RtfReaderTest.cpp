/*
 * Checks Rtf::Read, which turns RTF bytes into a Document whose PlainText gives the readable text
 * and whose runs split that text where character formatting changes. The parameterised suite feeds
 * escapes, Unicode with fallbacks, skipped destinations, binary data, and truncated, unbalanced,
 * hostile and deeply nested input, comparing only the plain text. The format tests walk the runs
 * in order and compare each run's format fields.
 */
#include <gtest/gtest.h>

#include "platform/RtfReader.h"
#include "support/QtPrinters.h"

namespace {

struct TextCase {
  const char *name;
  QByteArray rtf;
  QString text;
};

// Test names say what a case is; the parameters would only make them long.
void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }

// Wraps inner in depth opening and depth closing braces; depth 2 around x gives {{x}}.
QByteArray Nested(int depth, const QByteArray &inner) {
  return QByteArray(depth, '{') + inner + QByteArray(depth, '}');
}

class RtfText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfText, KeepsTheTextItCanRead) {
  EXPECT_EQ(Rtf::Read(GetParam().rtf).PlainText().toStdString(), GetParam().text.toStdString());
}

// \line is expected as U+2028, the line separator, while \par becomes a plain newline.
const QString LS(QChar::LineSeparator);

INSTANTIATE_TEST_SUITE_P(
    Reader, RtfText,
    ::testing::Values(
        TextCase{"Paragraphs", "{\\rtf1 Hello\\par World\\par}", "Hello\nWorld\n"},
        TextCase{"LineBreakAndTab", "{\\rtf1 a\\line b\\tab c}", "a" + LS + "b\tc"},
        TextCase{"RawLineEndsAreNotText", "{\\rtf1 one\r\ntwo\\\r\nthree}", "onetwo\nthree"},
        TextCase{"EscapedSymbols", "{\\rtf1 \\{x\\} \\\\ a\\~b}",
                 QString("{x} \\ a") + QChar(0xA0) + "b"},
        TextCase{"Windows1252Escapes", "{\\rtf1 \\'93q\\'94 \\'e9\\'80\\'9f}",
                 QString::fromUtf8("\u201Cq\u201D \u00E9\u20AC\u0178")},
        TextCase{"BadHexEscapeIsDropped", "{\\rtf1 a\\'zzb\\'4}", "azzb"},
        TextCase{"UnicodeSkipsOneFallback", "{\\rtf1 \\u8594?x}", QString::fromUtf8("\u2192x")},
        TextCase{"UnicodeFallbackMayBeAnEscape", "{\\rtf1\\uc2 \\u8364\\'80\\'80y}",
                 QString::fromUtf8("\u20ACy")},
        TextCase{"UnicodeWithoutFallback", "{\\rtf1\\uc0 \\u233 e}", QString::fromUtf8("\u00E9e")},
        TextCase{"FallbackCountEndsWithItsGroup", "{\\rtf1 {\\uc2 \\u233 ab}\\u233 cd}",
                 QString::fromUtf8("\u00E9\u00E9d")},
        TextCase{"NegativeUnicode", "{\\rtf1 \\u-3913?}", QString(QChar(0xF0B7))},
        TextCase{"SurrogatePair", "{\\rtf1 \\u-10179?\\u-8704?}", QString::fromUtf8("\U0001F600")},
        TextCase{"NamedCharacters", "{\\rtf1 \\bullet\\endash\\emdash\\lquote\\rdblquote}",
                 QString::fromUtf8("\u2022\u2013\u2014\u2018\u201D")},
        TextCase{"TablesAreNotText",
                 "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1{\\*\\panose 0}Times;}}"
                 "{\\colortbl;\\red255\\green0\\blue0;}Text}",
                 "Text"},
        TextCase{"SkippedDestinationsKeepTheTextAround",
                 "{\\rtf1 A{\\*\\unknown hidden {nested} text}B{\\info{\\title T}}C"
                 "{\\pict\\pngblip 89504e47}D{\\stylesheet{\\s1 Heading;}}E{\\header x}F}",
                 "ABCDEF"},
        TextCase{"UnknownWordsKeepTheirText", "{\\rtf1 A \\foo B \\bar12 C\\pard\\qc D}", "A B CD"},
        TextCase{"FieldShowsItsResult",
                 "{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt the link}}.}",
                 "see the link."},
        TextCase{"BinaryDataIsSkipped",
                 QByteArray("{\\rtf1 A\\bin5 }{\\\0\xff"
                            "B}",
                            21),
                 "AB"},
        TextCase{"BinaryDataInsideASkippedPicture", "{\\rtf1 A{\\pict\\bin3 }}{}B}C", "ABC"},
        TextCase{"BinaryLongerThanTheFile", "{\\rtf1 A\\bin999999999999999 xyz}", "A"},
        TextCase{"NegativeBinaryLength", "{\\rtf1 A\\bin-5 B}", "AB"},
        TextCase{"ExtraClosingBraces", "{\\rtf1 A}}}B{C", "ABC"},
        TextCase{"TruncatedInsideAGroup", "{\\rtf1 {\\b bold", "bold"},
        TextCase{"TruncatedAfterBackslash", "{\\rtf1 abc\\", "abc"},
        TextCase{"TruncatedInsideAnEscape", "{\\rtf1 abc\\'4", "abc"},
        TextCase{"TruncatedInsideASkippedDestination", "{\\rtf1 abc{\\*\\x {{", "abc"},
        TextCase{"HugeNumbers",
                 "{\\rtf1 \\fs99999999999999999999 x\\u99999999999 y\\f-99999999999 z"
                 "\\cf88888888888 w{\\uc77777777777 \\u65 ?}v}",
                 "xyzwAv"},
        TextCase{"HugeControlWord", "{\\rtf1 a\\" + QByteArray(100000, 'x') + " b}", "ab"},
        TextCase{"NotRtfAtAll", "just text", "just text"},
        TextCase{"DeepNesting", Nested(100000, "deep") + " after", "deep after"},
        TextCase{"DeepNestingWithASkippedDestination",
                 Nested(100000, "{\\*\\x hidden}shown") + "end", "shownend"},
        TextCase{"DeepUnclosedNesting", QByteArray(100000, '{') + "open", "open"}),
    [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// One expected run: its text and every format field; an invalid QColor means no colour is set.
struct FormatCase {
  QString text;
  bool bold, italic, underline;
  double size;
  QString font;
  QColor colour;
};

TEST(RtfFormat, CharacterFormattingFollowsTheGroups) {
  const Rtf::Document doc =
      Rtf::Read("{\\rtf1\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}"
                "{\\f2 Caf\\'e9 Sans;}}"
                "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                "\\f0\\fs20 n {\\b b}{\\i i}{\\ul u\\ulnone x}{\\f1\\fs32\\cf2 big}\\cf1 red "
                "{\\b\\i\\ul0 bi}{\\f2 cafe}\\plain p{\\b0 q\\b1 r}}");
  const FormatCase cases[] = {
      {"n ", false, false, false, 10, "Arial", QColor()},
      {"b", true, false, false, 10, "Arial", QColor()},
      {"i", false, true, false, 10, "Arial", QColor()},
      {"u", false, false, true, 10, "Arial", QColor()},
      {"x", false, false, false, 10, "Arial", QColor()},
      {"big", false, false, false, 16, "Times New Roman", QColor(0, 0, 255)},
      {"red ", false, false, false, 10, "Arial", QColor(255, 0, 0)},
      {"bi", true, true, false, 10, "Arial", QColor(255, 0, 0)},
      {"cafe", false, false, false, 10, QString::fromUtf8("Caf\u00E9 Sans"), QColor(255, 0, 0)},
      {"pq", false, false, false, 12, "Arial", QColor()},
      {"r", true, false, false, 12, "Arial", QColor()},
  };
  ASSERT_EQ(doc.PlainText(), "n biuxbigred bicafepqr");
  int at = 0;
  for (const FormatCase &c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    // A run ends where the format changes, and only there.
    ASSERT_LT(at, doc.runs.size());
    const Rtf::Run &run = doc.runs[at++];
    EXPECT_EQ(run.text.toStdString(), c.text.toStdString());
    EXPECT_EQ(run.format.bold, c.bold);
    EXPECT_EQ(run.format.italic, c.italic);
    EXPECT_EQ(run.format.underline, c.underline);
    EXPECT_EQ(run.format.pointSize, c.size);
    EXPECT_EQ(run.format.font, c.font);
    EXPECT_EQ(run.format.colour, c.colour);
  }
  // No runs may follow the last expected one.
  EXPECT_EQ(at, doc.runs.size());
}

TEST(RtfFormat, HostileNumbersStayInRange) {
  // Colour parts clamp to 0..255, so 99999999999, -7 and 300 give (255, 0, 255). Sizes clamp to
  // 1..500 points after halving, so \fs30 gives 15 while \fs0 and \fs-5 give 1. \cf-1 leaves no
  // valid colour, and the six distinct formats make six runs.
  const Rtf::Document doc =
      Rtf::Read("{\\rtf1{\\colortbl;\\red99999999999\\green-7\\blue300;}"
                "\\fs99999999999 big\\fs-5 small\\fs30 mid\\fs0 zero\\cf1 col\\cf-1 none}");
  ASSERT_EQ(doc.runs.size(), 6);
  EXPECT_EQ(doc.runs[0].format.pointSize, 500);
  EXPECT_EQ(doc.runs[1].format.pointSize, 1);
  EXPECT_EQ(doc.runs[2].format.pointSize, 15);
  EXPECT_EQ(doc.runs[3].format.pointSize, 1);
  EXPECT_EQ(doc.runs[4].format.colour, QColor(255, 0, 255));
  EXPECT_FALSE(doc.runs[5].format.colour.isValid());
}

} // namespace
