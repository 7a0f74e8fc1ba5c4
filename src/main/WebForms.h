#pragma once
#include <QString>

class HtmlDocument;

namespace WebForms {
// Sets the value of field number fieldIndex of form number formIndex, fields being the form's
// input and textarea elements in document order, as the locator counts them. False when there is
// no document, no such form or field, or the field takes no value.
bool SetFormFieldValue(HtmlDocument *document, short formIndex, short fieldIndex,
                       const QString &value);
} // namespace WebForms
