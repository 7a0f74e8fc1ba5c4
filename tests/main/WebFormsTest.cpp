/*
 * Tests that a message lands in the right form field of a page served by a local HTTP server and
 * shown in a WebBrowser. Load and LoadRaw route the content, navigate, and wait until the
 * DownloadComplete counter rises. Locate runs FieldLocator over the body's outer and inner HTML to
 * get form and field indexes, and WebForms::SetFormFieldValue writes to them. Values then reads
 * every element's value back through a page script, so the test sees whether anything besides the
 * target changed. A hostile head script replaces DOM and built-in functions and logs each call in
 * window.taken.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <gtest/gtest.h>

#include "main/FieldLocator.h"
#include "main/WebForms.h"
#include "platform/WebBrowser.h"
#include "support/LocalHttpServer.h"
#include "support/TestEnv.h"

namespace {
// Page scripts that take over everything our scripts use, and note each use of what they took.
const char *const hostileHead = R"JS(<script>
  window.taken = [];
  const note = (what, result) => function () { taken.push(what); return result; };
  document.querySelectorAll = note('document.querySelectorAll', []);
  Element.prototype.querySelectorAll = note('querySelectorAll', []);
  HTMLCollection.prototype.item = note('item', null);
  NodeList.prototype.item = note('item', null);
  for (const [proto, name] of [[Document.prototype, 'forms'], [Document.prototype, 'body'],
                               [HTMLFormElement.prototype, 'elements'],
                               [Element.prototype, 'outerHTML'], [Element.prototype, 'innerHTML']])
    Object.defineProperty(proto, name, {get: note(name, null), configurable: true});
  const value = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value');
  Object.defineProperty(HTMLTextAreaElement.prototype, 'value', {
    get() { return Reflect.apply(value.get, this, []); },
    set(v) { taken.push('value'); Reflect.apply(value.set, this, ['HIJACKED']); }
  });
  Object.getOwnPropertyDescriptor = note('getOwnPropertyDescriptor', undefined);
  Object.getPrototypeOf = note('getPrototypeOf', null);
  Function.prototype.apply = note('apply', null);
  Function.prototype.call = note('call', null);
  JSON.parse = note('JSON.parse', null);
</script>)JS";

// Compact output keeps each object on one line, so two objects compare as strings and a failure
// prints both; QJsonObject keeps its keys sorted, so key order never differs.
std::string Json(const QJsonObject &o) {
  return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

class WebFormsTest : public TestEnv {
protected:
  // Every test needs the listening server, so SetUp aborts without it; the counter it connects is
  // what Load and LoadRaw wait on.
  void SetUp() override {
    TestEnv::SetUp();
    ASSERT_TRUE(server.isListening());
    QObject::connect(&browser, &WebBrowser::DownloadComplete, [this] { ++completed; });
  }

  // The default content type declares UTF-8, so non-ASCII message text reaches the page intact.
  void Load(const QByteArray &head, const QByteArray &body,
            const QByteArray &type = "text/html; charset=utf-8") {
    server.route("/page",
                 "<!DOCTYPE html><html><head>" + head + "</head><body>" + body + "</body></html>",
                 type);
    // The count is taken before navigating, so only this page's completion ends the wait: with 2
    // downloads done before, the wait ends at 3.
    const int before = completed;
    browser.Navigate(server.url("/page").toString());
    ASSERT_TRUE(WaitUntil([&] { return completed > before; }));
  }

  // The content is served as given, without the HTML wrapper of Load, for documents that are not
  // HTML.
  void LoadRaw(const QByteArray &content, const QByteArray &type) {
    server.route("/raw", content, type);
    const int before = completed;
    browser.Navigate(server.url("/raw").toString());
    ASSERT_TRUE(WaitUntil([&] { return completed > before; }));
  }

  QVariant PageScript(const QString &script) { return RunPageScript(browser.page(), script); }

  // The value of every element with an id and a value, as the page sees it.
  QJsonObject Values() {
    // getElementsByTagName('*') walks every element; only those with an id and a value property
    // are kept, keyed by id, so elements without an id are never compared.
    const QString json =
        PageScript(
            "JSON.stringify(Object.fromEntries(Array.from(document.getElementsByTagName('*'))"
            ".filter(e => e.id && 'value' in e).map(e => [e.id, e.value])))")
            .toString();
    return QJsonDocument::fromJson(json.toUtf8()).object();
  }

  std::string Taken() {
    // On pages without the hostile script window.taken is undefined, and "[]" is returned, as when
    // that script logged no call.
    return PageScript("JSON.stringify(window.taken || [])").toString().toStdString();
  }

  // The lambdas read the body of the current document each time they are called; a form index of
  // -1 skips the field lookup and gives the pair (-1, -1).
  std::pair<short, short> Locate() {
    HtmlDocument *document = browser.Document();
    const short form = FieldLocator::FindMessageForm(
        [document](QString *out) { return document->BodyOuterHTML(out); },
        [document](QString *out) { return document->BodyInnerHTML(out); });
    return {form, form >= 0 ? FieldLocator::FindMessageField(form) : short(-1)};
  }

  LocalHttpServer server;
  WebBrowser browser;
  int completed = 0;
};

struct FormPage {
  const char *name;
  const char *head;
  const char *body;
  short form;
  short field;
  // A null target means the test only checks the located pair and writes nothing.
  const char *target; // id of the element that takes the message; none when nothing is found
};

// Failure messages then name the row instead of dumping its bytes.
void PrintTo(const FormPage &page, std::ostream *os) { *os << page.name; }

class AutoInsertTest : public WebFormsTest, public ::testing::WithParamInterface<FormPage> {};

TEST_P(AutoInsertTest, TheLocatedTextAreaAndNothingElseTakesTheMessage) {
  const FormPage c = GetParam();
  Load(c.head, c.body);
  const std::pair<short, short> located = Locate();
  EXPECT_EQ(located, std::make_pair(c.form, c.field));
  if (!c.target)
    return;
  // The values before the write, with only the target replaced, are the whole expected page, so a
  // write to any other element fails the comparison.
  QJsonObject expected = Values();
  ASSERT_TRUE(expected.contains(c.target));
  const QString message = "Hello forum,\nsee http://example.com/";
  EXPECT_TRUE(
      WebForms::SetFormFieldValue(browser.Document(), located.first, located.second, message));
  expected[c.target] = message;
  EXPECT_EQ(Json(Values()), Json(expected));
  EXPECT_EQ(Taken(), "[]");
  if (*c.head) // the page's own scripts did take everything over, to the last line
    EXPECT_EQ(PageScript("String(JSON.parse('1'))"), QVariant("null"));
}

// The rows pin the field counting: in WorkedExample the text area follows a hidden and a text
// input and is field 2 of form 1, while in the fieldset row a fieldset, select, button and output
// come before it and it is still field 1.
INSTANTIATE_TEST_SUITE_P(
    Pages, AutoInsertTest,
    ::testing::Values(
        FormPage{
            "WorkedExample", "",
            R"(<form action="/search"><input type="text" name="q" id="q"></form><p>Hello</p>)"
            R"(<form action="/reply" method="post"><input type="hidden" name="t" value="7" id="t">)"
            R"(<input type="text" name="subject" id="subject">)"
            R"(<textarea name="message" id="message"></textarea>)"
            R"(<input type="submit" value="Post" id="post"></form>)",
            1, 2, "message"},
        FormPage{"UpperCaseTags", "",
                 R"(<FORM ACTION="/reply"><INPUT TYPE="hidden" NAME="t" ID="t">)"
                 R"(<INPUT TYPE="text" NAME="subject" ID="subject">)"
                 R"(<TEXTAREA NAME="message" ID="message"></TEXTAREA></FORM>)",
                 0, 2, "message"},
        FormPage{"TextAreaOutsideEveryForm", "",
                 R"(<form><input name="q" id="q"></form><textarea id="message"></textarea>)", -1,
                 -1, nullptr},
        FormPage{
            "SelectButtonAndFieldsetBeforeTheTextArea", "",
            R"(<form action="/reply"><fieldset id="set"><legend>Post</legend>)"
            R"(<input type="text" name="subject" id="subject">)"
            R"(<select name="icon" id="icon"><option>smile</option><option>frown</option></select>)"
            R"(<button type="button" name="preview" id="preview" value="pv">Preview</button>)"
            R"(</fieldset><output name="count" id="count">0</output>)"
            R"(<textarea name="message" id="message"></textarea>)"
            R"(<input type="submit" id="post" value="Post"></form>)",
            0, 1, "message"},
        FormPage{"PageScriptsCannotReachOurs",
                 // The names clobber document.forms, form.elements and the like in the page.
                 hostileHead,
                 R"(<form name="forms" id="search"><input name="elements" id="q"></form>)"
                 R"(<form id="reply"><input name="querySelectorAll" id="subject">)"
                 R"(<input type="hidden" name="value" id="t"><textarea id="message"></textarea>)"
                 R"(</form><img name="body">)",
                 1, 2, "message"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WebFormsTest, AHostileMessageArrivesExactly) {
  Load("", R"(<form><input type="hidden" id="hidden"><input type="text" id="subject">)"
           R"(<textarea id="message"></textarea></form>)");
  // Quotes, backslashes, a closing script tag, template syntax, an emoji and CR LF are characters
  // that would change meaning if pasted into script source rather than passed as a value.
  const QString message = QStringLiteral("He said \"hi\" & 'bye' </script><script>alert(1)</script>"
                                         " C:\\path\\n \\u0041 ${x} `tick` 😀\r\nline 2\r\n");
  ASSERT_TRUE(WebForms::SetFormFieldValue(browser.Document(), 0, 0, message));
  // Fields 0 and 2 are written and field 1 is not, so an empty subject shows each call reached
  // only its own index.
  ASSERT_TRUE(WebForms::SetFormFieldValue(browser.Document(), 0, 2, message));
  const QJsonObject values = Values();
  EXPECT_EQ(values["hidden"].toString(), message);
  // A text area hands out its line breaks as LF; what it submits has them as CR LF again.
  EXPECT_EQ(values["message"].toString(), QString(message).replace("\r\n", "\n"));
  EXPECT_EQ(values["subject"].toString(), "");
  EXPECT_EQ(browser.title(), server.url("/page").toString().mid(7));
}

TEST_F(WebFormsTest, AFieldThatIsNotThereOrTakesNoValueIsNotWritten) {
  Load("", R"(<form><input type="file" id="file"><textarea id="message"></textarea></form>)");
  const struct {
    short form;
    short field;
  } misses[] = {{0, 0}, {0, 2}, {1, 0}, {-1, 0}, {0, -1}};
  for (const auto &m : misses)
    EXPECT_FALSE(WebForms::SetFormFieldValue(browser.Document(), m.form, m.field, "x"))
        << m.form << ", " << m.field;
  // The text area still being empty shows that no failed call wrote to it.
  EXPECT_EQ(Values()["message"].toString(), "");
  EXPECT_FALSE(WebForms::SetFormFieldValue(nullptr, 0, 1, "x"));
}

TEST_F(WebFormsTest, APageWithoutBodyFindsNothingAndTakesNothing) {
  // An SVG document has no body; the word "textarea" in its text must not count as a field.
  LoadRaw("<svg xmlns='http://www.w3.org/2000/svg'><text>textarea</text></svg>", "image/svg+xml");
  // The file is set to a known value first, so an unchanged file after Locate shows nothing was
  // written to it.
  writeData("htmltemp.txt", "\r\n");
  EXPECT_EQ(Locate().first, -1);
  EXPECT_EQ(readData("htmltemp.txt"), "\r\n");
  EXPECT_FALSE(WebForms::SetFormFieldValue(browser.Document(), 0, 0, "x"));
}
} // namespace
