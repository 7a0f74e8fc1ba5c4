#pragma once
#include <QString>

namespace globals {

struct MessageTemplate {
  QString Name, LinkOpen01, LinkOpen02, LinkClose01, MailCall01;
};

// The template table: "html", "ubb", "ezboard", then five custom slots. An empty Name marks a
// slot not in use. Every field is empty until LoadTemplates runs.
constexpr int TemplateCount = 8;
extern MessageTemplate Templates[TemplateCount];

// The fields in their stored and shown order: Name, LinkOpen01, LinkOpen02, LinkClose01,
// MailCall01.
constexpr int FieldCount = 5;
extern QString MessageTemplate::*const Fields[FieldCount];

// Fills the table from the section "data" of the settings store; absent keys give the defaults.
void LoadTemplates();
// Writes all 40 fields to the store at once; false when the store failed to take them, which
// then keeps the values it held before.
bool SaveTemplates();

// Converts text with the first template whose non-empty Name equals selection exactly (the format
// list's text), or returns it unchanged.
QString ConvertMessage(const QString &text, const QString &selection);

} // namespace globals
