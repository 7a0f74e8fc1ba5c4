#include "main/WebForms.h"

#include "platform/HtmlDocument.h"

bool WebForms::SetFormFieldValue(HtmlDocument *document, short formIndex, short fieldIndex,
                                 const QString &value) {
  // The form's own elements collection also numbers select, button and fieldset elements, which
  // the locator does not count; addressing by it would write into the wrong element.
  return document && document->SetFormElementValue(formIndex, fieldIndex, value,
                                                   QStringLiteral("input, textarea"));
}
