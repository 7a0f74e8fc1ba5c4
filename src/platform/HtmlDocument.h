#pragma once
#include <QString>
#include <QVariantList>
#include <optional>

class WebBrowser;

// The document of the page a WebBrowser shows. Every call waits for its answer and reports
// failure (false, nothing) when there is no body, no such element, or the script fails.
class HtmlDocument {
public:
  explicit HtmlDocument(WebBrowser *browser) : browser(browser) {}

  bool BodyOuterHTML(QString *out);
  bool BodyInnerHTML(QString *out);

  // Element number elementIndex of form number formIndex: among the form's elements collection
  // when selector is empty, else among the form's descendants matching selector.
  bool SetFormElementValue(int formIndex, int elementIndex, const QString &value,
                           const QString &selector = QString());
  std::optional<QString> FormElementValue(int formIndex, int elementIndex,
                                          const QString &selector = QString());

  // Calls the JavaScript function expression `function` with args; the arguments reach the
  // page JSON-encoded, as data.
  std::optional<QVariant> Call(const QString &function, const QVariantList &args = {});

private:
  WebBrowser *browser;
};
