/*
 * Keeps the eight-record template table and maps it to settings keys built from a record prefix
 * and a field name, with built-in defaults for absent keys. ConvertMessage chooses a record by its
 * name and passes its pieces to the link converter.
 */
#include "templates/globals.h"

#include "common/Settings.h"
#include "templates/xurlEncode.h"

namespace globals {

MessageTemplate Templates[TemplateCount];
// Pointers to members let the loops reach a record's fields by index in this order.
QString MessageTemplate::*const Fields[FieldCount] = {
    &MessageTemplate::Name, &MessageTemplate::LinkOpen01, &MessageTemplate::LinkOpen02,
    &MessageTemplate::LinkClose01, &MessageTemplate::MailCall01};

namespace {

const QString Section = QStringLiteral("data");

const char *const FieldNames[FieldCount] = {"Name", "LinkOpen01", "LinkOpen02", "LinkClose01",
                                            "MailCall01"};

struct Record {
  const char *prefix;
  const char *defaults[FieldCount];
};
// Records line up with Templates by index; each prefix is distinct, so no two records share a key.
const Record Records[TemplateCount] = {
    {"html", {"html", "<a href='", "'>", "</a>", "mailto:"}},
    {"ubb", {"ubb", "[url=", "]", "[/url]", "mailto:"}},
    {"ez", {"ezboard", "[link=", "]", "[/link]", "mailto:"}},
    {"cust01", {"", "", "", "", ""}},
    {"cust02", {"", "", "", "", ""}},
    {"cust03", {"", "", "", "", ""}},
    {"cust04", {"", "", "", "", ""}},
    {"cust05", {"", "", "", "", ""}},
};

// For example, record 1 with field 3 gives "ubbLinkClose01".
QString Key(int record, int field) {
  return QLatin1String(Records[record].prefix) + QLatin1String(FieldNames[field]);
}

} // namespace

void LoadTemplates() {
  for (int r = 0; r < TemplateCount; ++r)
    for (int f = 0; f < FieldCount; ++f)
      Templates[r].*Fields[f] =
          Settings::Get(Section, Key(r, f), QString::fromUtf8(Records[r].defaults[f]));
}

bool SaveTemplates() {
  SettingsStore::Values values;
  for (int r = 0; r < TemplateCount; ++r)
    for (int f = 0; f < FieldCount; ++f)
      values.append({Key(r, f), Templates[r].*Fields[f]});
  return Settings::SaveAll(Section, values);
}

QString ConvertMessage(const QString &text, const QString &selection) {
  for (const MessageTemplate &t : Templates)
    if (!t.Name.isEmpty() && t.Name == selection)
      return xurlEncode::ConvertLinks(text, t.LinkOpen01, t.LinkOpen02, t.LinkClose01,
                                      t.MailCall01);
  return text;
}

} // namespace globals
