/*
 * Tests the field locator in three layers. InsertBreaks puts CRLF breaks around form, input and
 * textarea tags, matching case-insensitively, in a first or second pass; FindForm and FindField
 * count the resulting lines to pick the form holding a text area and a field index within it.
 * FindMessageForm takes the page's outer and inner HTML through callbacks and writes the broken-up
 * text to the scratch file htmltemp.txt in the data folder, from which FindMessageField works. The
 * cases show which copy the scratch file keeps and that any failing source or missing folder gives
 * -1.
 */
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "main/FieldLocator.h"
#include "platform/DataFolder.h"
#include "support/TestEnv.h"

namespace {
using FieldLocator::FindField;
using FieldLocator::FindForm;
using FieldLocator::InsertBreaks;

// An HTML source callback that writes the fixed text into out and reports success.
std::function<bool(QString *)> Giving(const QString &html) {
  return [html](QString *out) {
    *out = html;
    return true;
  };
}

// A source callback that fails without writing.
bool Failing(QString *) { return false; }

struct BreakCase {
  const char *html;
  const char *first;
  const char *second;
};

// first and second are the expected outputs of the two passes; the passes differ in how form end
// tags and inputs followed by a blank are broken, so "<INPUT type" becomes "<inputtype" only in
// the second. Matching ignores word ends, so "<Formula>" breaks as "<form" plus "ula>", and the
// lower-case replacement text lower-cases matched tags.
TEST(InsertBreaksTest, BreaksBeforeTagsByPass) {
  const BreakCase cases[] = {
      {R"(<FORM action="x"><INPUT type="t"></FORM><TEXTAREA>)",
       "\r\n<form\r\n action=\"x\">\r\n<input type=\"t\">\r\n</form>\r\n>\r\n<textarea>",
       "\r\n<form\r\n action=\"x\">\r\n<inputtype=\"t\">\r\n</form>\r\n\r\n<textarea>"},
      {"</form ><input/><input\ttype=x><inputs>",
       "\r\n</form>\r\n ><input/><input\ttype=x><inputs>",
       "</form ><input/><input\ttype=x><inputs>"},
      {"a<b<<form<texTAREA", "a<b<\r\n<form\r\n\r\n<textarea", "a<b<\r\n<form\r\n\r\n<textarea"},
      {"é😀<Formula>", "é😀\r\n<form\r\nula>", "é😀\r\n<form\r\nula>"},
      {"no tags at all", "no tags at all", "no tags at all"},
      {"", "", ""},
  };
  for (const BreakCase &c : cases) {
    const QString html = QString::fromUtf8(c.html);
    EXPECT_EQ(InsertBreaks(html, false), QString::fromUtf8(c.first)) << c.html;
    EXPECT_EQ(InsertBreaks(html, true), QString::fromUtf8(c.second)) << c.html;
  }
}

// The insertions as the locator describes them: whole-text replacements, one after another.
QString ReplaceOneAfterAnother(QString html, bool secondPass) {
  html.replace("<form", "\r\n<form\r\n", Qt::CaseInsensitive);
  html.replace(secondPass ? "</form>" : "</form", "\r\n</form>\r\n", Qt::CaseInsensitive);
  html.replace("<input ", secondPass ? "\r\n<input" : "\r\n<input ", Qt::CaseInsensitive);
  html.replace("<textarea", "\r\n<textarea", Qt::CaseInsensitive);
  return html;
}

TEST(InsertBreaksTest, EqualsReplacingOneAfterAnotherOnMixedText) {
  const char *const fragments[] = {
      "<form",     "<FoRm",     "</form", "</FORM>", ">",    "<input ", "<INPUT",   "<input", " ",
      "<textarea", "<TextArea", "<",      "/",       "form", "input ",  "textarea", "\r\n",   "é"};
  // A fixed seed makes the 2000 random strings the same on every run, so a failure reproduces.
  QRandomGenerator random(20240611);
  for (int round = 0; round < 2000; ++round) {
    QString html;
    // Each string joins 1 to 23 fragments chosen to collide: partial tags, mixed case, bare angle
    // brackets, tag words without a bracket and CRLF.
    for (int i = random.bounded(1, 24); i > 0; --i)
      html += QString::fromUtf8(fragments[random.bounded(int(std::size(fragments)))]);
    for (bool second : {false, true})
      ASSERT_EQ(InsertBreaks(html, second), ReplaceOneAfterAnother(html, second))
          << html.toStdString() << (second ? " (second pass)" : " (first pass)");
  }
}

// form is FindForm's expected result, fieldOfForm the form index handed to FindField and field its
// expected result; -1 means none found.
struct LinesCase {
  const char *name;
  QStringList lines;
  short form;
  short fieldOfForm;
  short field;
};

TEST(FindFormFieldTest, CountsLinesByTheirRules) {
  const LinesCase cases[] = {
      {"text area on the last line", {"<body>", "<form", "<input a>", "<TEXTAREA>"}, 0, 0, 1},
      {"word textarea before any field", {"<form", "label: textarea", "<input>"}, 0, 0, -1},
      {"end tag in any case", {"<FORM", "</FORM>", "<form", "<input", "<TextArea"}, 1, 1, 1},
      {"form start inside a form",
       {"<form", "<input q>", "<form", "<input s>", "<textarea>", "</form>"},
       0,
       0,
       -1},
      {"form never closed", {"<form", "<input>", "</form", "<form", "<textarea"}, 0, 1, 0},
      {"no text area", {"<form", "<input>", "</form>"}, -1, 0, -1},
      {"text area outside forms", {"<textarea>", "<form", "</form>", "textarea"}, -1, 0, -1},
      {"no lines", {}, -1, 0, -1},
  };
  // FindField gets fieldOfForm rather than FindForm's answer, so each case checks the two
  // functions separately.
  for (const LinesCase &c : cases) {
    EXPECT_EQ(FindForm(c.lines), c.form) << c.name;
    EXPECT_EQ(FindField(c.lines, c.fieldOfForm), c.field) << c.name;
  }
}

struct PageCase {
  const char *name;
  const char *content; // the body's inner HTML; the outer HTML wraps it in a body element
  short form;
  short field;
  bool secondPass;             // the scratch file keeps the inner HTML's copy
  const char *outer = nullptr; // the outer HTML, when it is not the wrapped content
};

void PrintTo(const PageCase &page, std::ostream *os) { *os << page.name; }

class FieldLocatorTest : public TestEnv, public ::testing::WithParamInterface<PageCase> {};

TEST_P(FieldLocatorTest, FindsFormAndFieldThroughTheScratchFile) {
  const PageCase c = GetParam();
  const QString inner = QString::fromUtf8(c.content);
  const QString outer =
      c.outer ? QString::fromUtf8(c.outer) : "<body class=\"page\">" + inner + "</body>";
  // The outer and inner HTML come only through the callbacks, and the scratch file left behind
  // shows which copy the locator used last.
  const short form = FieldLocator::FindMessageForm(Giving(outer), Giving(inner));
  EXPECT_EQ(form, c.form);
  // FindMessageField is given only the form index, so it works from what FindMessageForm left in
  // the scratch file.
  if (form >= 0)
    EXPECT_EQ(FieldLocator::FindMessageField(form), c.field);
  const QString kept = c.secondPass ? InsertBreaks(inner, true) : InsertBreaks(outer, false);
  // The scratch file holds the broken-up text plus one final CRLF, as UTF-8.
  EXPECT_EQ(readData("htmltemp.txt"), (kept + "\r\n").toUtf8());
}

const char *const workedExample =
    R"(<form action="/search"><input type="text" name="q"></form><p>Hello</p>)"
    R"(<form action="/reply" method="post"><input type="hidden" name="t" value="7">)"
    R"(<input type="text" name="subject"><textarea name="message"></textarea>)"
    R"(<input type="submit" value="Post"></form>)";

// In WorkedExample the reply form is form 1 after the search form, and its text area follows two
// inputs, at field 2; cut to start at the reply form, the same text area is field 2 of form 0.
INSTANTIATE_TEST_SUITE_P(
    Pages, FieldLocatorTest,
    ::testing::Values(
        PageCase{"WorkedExample", workedExample, 1, 2, false},
        PageCase{"WorkedExampleWithoutSearchForm", strstr(workedExample, "<form action=\"/reply"),
                 0, 2, false},
        PageCase{"UpperCaseTags",
                 R"(<FORM ACTION="/r"><INPUT TYPE="hidden" NAME="t"><Input Type="text">)"
                 R"(<TEXTAREA NAME="m"></TEXTAREA></FORM>)",
                 0, 2, false},
        PageCase{"TextAreaOutsideEveryForm",
                 R"(<form><input name="q"></form><textarea></textarea>)", -1, -1, true},
        PageCase{"NoForm", "<p>nothing to see</p>", -1, -1, true},
        PageCase{"InputsWithoutBlankShareALine", "<form><input><input><textarea></textarea></form>",
                 0, 1, false},
        PageCase{"SelectAndButtonAreNotFields",
                 R"(<form><input name="a"></form><form><select name="s"><option>x</option>)"
                 R"(</select><button>b</button><input name="b"><textarea></textarea></form>)",
                 1, 1, false},
        PageCase{
            "WordTextareaInAScriptBeforeAnyField",
            R"(<form><script>var textarea;</script><input name="a"><textarea></textarea></form>)",
            0, -1, false},
        PageCase{
            "WordTextareaInALabelAfterAnInput",
            R"(<form><input name="a"><label>Your textarea</label><textarea></textarea></form>)", 0,
            0, false},
        PageCase{"FormStartBeforePreviousFormEnd",
                 R"(<form><input name="q"></form><form><form><input name="s">)"
                 R"(<textarea></textarea></form></form>)",
                 1, -1, false},
        PageCase{"TextAreaOnTheLastLine", R"(<form><input name="a"><textarea)", 0, 1, false,
                 R"(<body><form><input name="a"><textarea)"},
        PageCase{"SecondPassWhenOuterFindsNothing",
                 R"(<form><input value="</form"><textarea></textarea></form>)", 0, 1, true}),
    [](const auto &info) { return std::string(info.param.name); });

using ScratchFileTest = TestEnv;

// A failing outer source leaves the scratch file untouched, and a failing inner source gives -1
// when the outer HTML holds no form.
TEST_F(ScratchFileTest, FindMessageFormFailsWhenTheHtmlOrTheScratchFileFails) {
  const QString html = "<form><textarea></textarea></form>";
  writeData("htmltemp.txt", "before\r\n");
  EXPECT_EQ(FieldLocator::FindMessageForm(Failing, Giving(html)), -1);
  EXPECT_EQ(readData("htmltemp.txt"), "before\r\n");
  EXPECT_EQ(FieldLocator::FindMessageForm(Giving("<p>no form</p>"), Failing), -1);

  // A path into a folder that does not exist makes the scratch file unusable, and both calls give
  // -1.
  const QString missingFolder = DataFolder::Path() + "\\missing\\htmltemp.txt";
  EXPECT_EQ(FieldLocator::FindMessageForm(Giving(html), Giving(html), missingFolder), -1);
  EXPECT_EQ(FieldLocator::FindMessageField(0, missingFolder), -1);
}
} // namespace
