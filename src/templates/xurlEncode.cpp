#include "templates/xurlEncode.h"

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

QString Cleaned(const QString &text, qsizetype begin, qsizetype end) {
  QString found = text.mid(begin, end - begin);
  found.remove(QLatin1Char('\r'));
  found.remove(QLatin1Char('\n'));
  return found;
}

QString WrapLinks(const QString &text, const QString &open01, const QString &open02,
                  const QString &close01) {
  const QString scheme = QStringLiteral("http://");
  QString out;
  out.reserve(text.size());
  qsizetype pos = 0;
  for (qsizetype at; (at = text.indexOf(scheme, pos, Qt::CaseInsensitive)) >= 0;) {
    const qsizetype end = FoundEnd(text, at + 6);
    const QString link = Cleaned(text, at, end);
    out.append(QStringView(text).mid(pos, at - pos));
    out.append(open01).append(link).append(open02).append(link).append(close01);
    pos = end;
  }
  out.append(QStringView(text).mid(pos));
  return out;
}

QString WrapAddresses(const QString &text, const QString &open01, const QString &open02,
                      const QString &close01, const QString &mailCall) {
  QString out;
  out.reserve(text.size());
  qsizetype pos = 0;
  for (qsizetype at; (at = text.indexOf(QLatin1Char('@'), pos)) >= 0;) {
    // Stopping also at "?", "," and "!" keeps the forward scan from ending before the "@", so
    // every address holds its "@" and the pass always moves on. The markup just written ends
    // is followed by a stop character, so the scan never reaches back into it.
    qsizetype begin = at;
    while (begin > pos && !IsStop(text[begin - 1]))
      --begin;
    const qsizetype end = FoundEnd(text, begin);
    const QString address = Cleaned(text, begin, end);
    out.append(QStringView(text).mid(pos, begin - pos));
    out.append(open01).append(mailCall).append(address);
    out.append(open02).append(address).append(close01);
    pos = end;
  }
  out.append(QStringView(text).mid(pos));
  return out;
}

} // namespace

namespace xurlEncode {

QString ConvertLinks(const QString &text, const QString &LinkOpen01, const QString &LinkOpen02,
                     const QString &LinkClose01, const QString &MailCall01) {
  return WrapAddresses(WrapLinks(text, LinkOpen01, LinkOpen02, LinkClose01), LinkOpen01, LinkOpen02,
                       LinkClose01, MailCall01);
}

} // namespace xurlEncode
