#include "templates/xurlEncode.h"

#include <vector>

namespace {

bool IsStop(QChar c) {
  switch (c.unicode()) {
  case '\r':
  case '\n':
  case '?':
  case ',':
  case '!':
  case ' ':
    return true;
  default:
    return false;
  }
}

// End (exclusive) of the link or address whose forward scan starts at from. The stop character
// stays in the text behind the markup; so does a "." that ends the whole text.
qsizetype FoundEnd(const QString &text, qsizetype from) {
  for (qsizetype i = from; i < text.size(); ++i)
    if (IsStop(text[i]))
      return i;
  return text.endsWith(QLatin1Char('.')) ? text.size() - 1 : text.size();
}

// A link or address found in the text: [begin, end).
struct Span {
  qsizetype begin;
  qsizetype end;
};

bool HasLineBreak(QStringView text) {
  return text.indexOf(QLatin1Char('\r')) >= 0 || text.indexOf(QLatin1Char('\n')) >= 0;
}

// Length of the text without its CR and LF characters.
qsizetype CleanedSize(QStringView text) {
  if (!HasLineBreak(text))
    return text.size();
  qsizetype size = text.size();
  for (const QChar c : text)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
      --size;
  return size;
}

// Appends through the pointer overload: appending a view copies more than the view here.
void Append(QString &out, QStringView text) { out.append(text.data(), text.size()); }

void AppendCleaned(QString &out, QStringView text) {
  if (!HasLineBreak(text)) {
    Append(out, text);
    return;
  }
  qsizetype from = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')) {
      Append(out, text.mid(from, i - from));
      from = i + 1;
    }
  }
  Append(out, text.mid(from));
}

// Writes text with each span wrapped as before + found + middle + found + after, into a string
// sized once for the whole result: growing it piece by piece would copy it over and over.
QString Wrap(const QString &text, const std::vector<Span> &spans, const QString &before,
             const QString &middle, const QString &after) {
  const QStringView view(text);
  qsizetype size = text.size();
  for (const Span &s : spans)
    size += before.size() + middle.size() + after.size() +
            2 * CleanedSize(view.mid(s.begin, s.end - s.begin)) - (s.end - s.begin);
  QString out;
  out.reserve(size);
  qsizetype pos = 0;
  for (const Span &s : spans) {
    const QStringView found = view.mid(s.begin, s.end - s.begin);
    Append(out, view.mid(pos, s.begin - pos));
    out.append(before);
    AppendCleaned(out, found);
    out.append(middle);
    AppendCleaned(out, found);
    out.append(after);
    pos = s.end;
  }
  Append(out, view.mid(pos));
  return out;
}

// The first "http://" at or after from, in any case. Its "://" is found first, which a plain
// search finds fast, and then the "http" before it is checked.
qsizetype FindScheme(const QString &text, qsizetype from) {
  const QStringView view(text);
  for (qsizetype colon = view.indexOf(u"://", from + 4); colon >= 0;
       colon = view.indexOf(u"://", colon + 1)) {
    if (view.mid(colon - 4, 4).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
      return colon - 4;
  }
  return -1;
}

QString WrapLinks(const QString &text, const QString &open01, const QString &open02,
                  const QString &close01) {
  std::vector<Span> spans;
  qsizetype pos = 0;
  for (qsizetype at; (at = FindScheme(text, pos)) >= 0;) {
    const qsizetype end = FoundEnd(text, at + 6);
    spans.push_back({at, end});
    pos = end;
  }
  return Wrap(text, spans, open01, open02, close01);
}

QString WrapAddresses(const QString &text, const QString &open01, const QString &open02,
                      const QString &close01, const QString &mailCall) {
  std::vector<Span> spans;
  qsizetype pos = 0;
  for (qsizetype at; (at = text.indexOf(QLatin1Char('@'), pos)) >= 0;) {
    // Stopping also at "?", "," and "!" keeps the forward scan from ending before the "@", so
    // every address holds its "@" and the pass always moves on. The markup just written ends
    // is followed by a stop character, so the scan never reaches back into it.
    qsizetype begin = at;
    while (begin > pos && !IsStop(text[begin - 1]))
      --begin;
    const qsizetype end = FoundEnd(text, begin);
    spans.push_back({begin, end});
    pos = end;
  }
  return Wrap(text, spans, open01 + mailCall, open02, close01);
}

} // namespace

namespace xurlEncode {

QString ConvertLinks(const QString &text, const QString &LinkOpen01, const QString &LinkOpen02,
                     const QString &LinkClose01, const QString &MailCall01) {
  return WrapAddresses(WrapLinks(text, LinkOpen01, LinkOpen02, LinkClose01), LinkOpen01, LinkOpen02,
                       LinkClose01, MailCall01);
}

} // namespace xurlEncode
