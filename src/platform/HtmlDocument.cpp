/*
 * Reads and writes a page's body HTML and its form field values by running small JavaScript
 * functions in the browser. Call wraps a function expression together with a shared prelude,
 * passes the arguments as a JSON array literal, and unwraps the one-element answer. The named
 * scripts here reach the DOM only through the prelude's prototype lookups, so page content cannot
 * shadow the accessors they use.
 */
#include "platform/HtmlDocument.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "platform/WebBrowser.h"

namespace {
// Accessors are taken from the prototypes, never from the object itself, so that elements named
// like a property ("body", "forms", "elements") cannot stand in for it.
const char *const prelude = R"JS(
  const lookup = (obj, name) => {
    for (let p = Object.getPrototypeOf(obj); p; p = Object.getPrototypeOf(p)) {
      const d = Object.getOwnPropertyDescriptor(p, name);
      if (d) return d;
    }
    return undefined;
  };
  const get = (obj, name) => lookup(obj, name).get.call(obj);
  const invoke = (obj, name, ...args) => lookup(obj, name).value.apply(obj, args);
  const formElement = (formIndex, elementIndex, selector) => {
    const form = invoke(get(document, 'forms'), 'item', formIndex);
    if (!form) return null;
    const list = selector ? invoke(form, 'querySelectorAll', selector) : get(form, 'elements');
    return invoke(list, 'item', elementIndex);
  };
)JS";

// The argument which is "outerHTML" or "innerHTML"; the result is null when the page has no body.
const char *const bodyHtml = R"JS((which) => {
  const body = get(document, 'body');
  return body ? get(body, which) : null;
})JS";

// Answers false when the element is missing or its value property has no setter, so the caller can
// tell a stored value from none.
const char *const setValue = R"JS((formIndex, elementIndex, selector, value) => {
  const element = formElement(formIndex, elementIndex, selector);
  const property = element && lookup(element, 'value');
  if (!property || !property.set) return false;
  property.set.call(element, value);
  return true;
})JS";

// Answers null, not an empty string, when the element or a readable value is missing.
const char *const getValue = R"JS((formIndex, elementIndex, selector) => {
  const element = formElement(formIndex, elementIndex, selector);
  const property = element && lookup(element, 'value');
  return property && property.get ? property.get.call(element) : null;
})JS";

// Only a string result counts: null, a number or a failed call all give nothing.
std::optional<QString> AsString(const std::optional<QVariant> &v) {
  if (!v || v->typeId() != QMetaType::QString)
    return std::nullopt;
  return v->toString();
}

bool Html(HtmlDocument *document, const char *which, QString *out) {
  std::optional<QString> html = AsString(document->Call(bodyHtml, {QString(which)}));
  if (!html)
    return false;
  *out = *html;
  return true;
}
} // namespace

std::optional<QVariant> HtmlDocument::Call(const QString &function, const QVariantList &args) {
  // The compact JSON of the list is a JavaScript array literal that apply spreads into arguments;
  // for example {0, 1, "", "x"} becomes [0,1,"","x"]. The prelude is declared inside the wrapping
  // function, so it leaves the page's globals alone.
  const QString json = QString::fromUtf8(
      QJsonDocument(QJsonArray::fromVariantList(args)).toJson(QJsonDocument::Compact));
  // A one-element array tells a result, whatever it is, from a script that threw.
  const QString script = QStringLiteral("(() => {%1\ntry { return [(%2).apply(null, %3)]; } "
                                        "catch (e) { return null; }\n})()")
                             .arg(QLatin1String(prelude), function, json);
  const std::optional<QVariant> result = browser->RunScript(script);
  // A null from the catch, or any other non-array answer, means the script threw or gave no
  // result.
  if (!result || result->typeId() != QMetaType::QVariantList)
    return std::nullopt;
  const QVariantList list = result->toList();
  if (list.size() != 1)
    return std::nullopt;
  return list.first();
}

bool HtmlDocument::BodyOuterHTML(QString *out) { return Html(this, "outerHTML", out); }

bool HtmlDocument::BodyInnerHTML(QString *out) { return Html(this, "innerHTML", out); }

bool HtmlDocument::SetFormElementValue(int formIndex, int elementIndex, const QString &value,
                                       const QString &selector) {
  const std::optional<QVariant> done = Call(setValue, {formIndex, elementIndex, selector, value});
  // Only a boolean true counts as done; a failed call, false or any other value gives false.
  return done && done->typeId() == QMetaType::Bool && done->toBool();
}

std::optional<QString> HtmlDocument::FormElementValue(int formIndex, int elementIndex,
                                                      const QString &selector) {
  return AsString(Call(getValue, {formIndex, elementIndex, selector}));
}
