/*
 * Finds the form and the text field of a forum page's HTML by putting form, input and text-area
 * tags on lines of their own and counting those lines. FindMessageForm breaks the outer HTML,
 * writes it to the scratch file and reads it back as lines. When no form with a text area turns
 * up, it does the same with the inner HTML and the second table. FindMessageField must come after
 * it, since it counts in whatever copy the scratch file last received; both give -1 for none.
 */
#include "main/FieldLocator.h"

#include <climits>

#include "platform/DataFolder.h"
#include "platform/Files.h"

namespace {
struct Insertion {
  QLatin1String searched;
  QLatin1String replacement;
};

const QLatin1String crlf("\r\n");

// The insertions are applied in one scan: every searched text begins with "<" and none can
// begin inside another or inside a replacement, so this equals replacing them one after another.
const Insertion firstPass[] = {
    {QLatin1String("<form"), QLatin1String("\r\n<form\r\n")},
    {QLatin1String("</form"), QLatin1String("\r\n</form>\r\n")},
    {QLatin1String("<input "), QLatin1String("\r\n<input ")},
    {QLatin1String("<textarea"), QLatin1String("\r\n<textarea")},
};
const Insertion secondPass[] = {
    {QLatin1String("<form"), QLatin1String("\r\n<form\r\n")},
    {QLatin1String("</form>"), QLatin1String("\r\n</form>\r\n")},
    {QLatin1String("<input "), QLatin1String("\r\n<input")},
    {QLatin1String("<textarea"), QLatin1String("\r\n<textarea")},
};

bool Has(const QString &line, QLatin1String text) {
  return line.contains(text, Qt::CaseInsensitive);
}

// A count past SHRT_MAX, such as 40000, gives -1 like no match, instead of wrapping to a negative
// number.
short Result(int count) { return count <= SHRT_MAX ? short(count) : short(-1); }

// Any write or read failure gives -1, the same as a page without a message form, so
// FindMessageForm moves on to the inner HTML.
short Pass(const QString &html, bool secondPass, const QString &scratchPath) {
  QStringList lines;
  if (!Files::WriteAll(scratchPath, FieldLocator::InsertBreaks(html, secondPass) + crlf) ||
      !Files::ReadLines(scratchPath, &lines))
    return -1;
  return FieldLocator::FindForm(lines);
}
} // namespace

QString FieldLocator::InsertBreaks(const QString &html, bool second) {
  const Insertion *const table = second ? secondPass : firstPass;
  QString out;
  out.reserve(html.size() + html.size() / 8);
  const QStringView text(html);
  qsizetype copied = 0;
  // Each "<" is tested; on a match, the text since the last copy and then the replacement are
  // appended, and the scan resumes after the matched text. Example: "<FORM a>" in the first pass
  // gives "\r\n<form\r\n a>", since the replacement spells the tag in lower case.
  for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at + 1)) {
    // Most tags of a page are none of these; their second character tells at once.
    const QChar next = at + 1 < text.size() ? text[at + 1].toLower() : QChar();
    if (next != u'f' && next != u'/' && next != u'i' && next != u't')
      continue;
    for (int i = 0; i < 4; ++i) {
      if (text.mid(at).startsWith(table[i].searched, Qt::CaseInsensitive)) {
        // The pointer overload: appending a view copies more than the view here.
        out.append(text.data() + copied, at - copied);
        out.append(table[i].replacement);
        copied = at + table[i].searched.size();
        // One before the end of the match, as the next indexOf starts at at + 1.
        at = copied - 1;
        break;
      }
    }
  }
  out.append(text.data() + copied, text.size() - copied);
  return out;
}

short FieldLocator::FindForm(const QStringList &lines) {
  // Starting at -1 makes the first form 0. Inside a form, any line holding "textarea" returns; for
  // the lines "<form", "<input", "</form>", "<form", "<textarea" the result is 1.
  int count = -1;
  bool inForm = false;
  for (const QString &line : lines) {
    if (!inForm) {
      if (Has(line, QLatin1String("<form"))) {
        inForm = true;
        ++count;
      }
    } else {
      if (Has(line, QLatin1String("textarea")))
        return Result(count);
      if (Has(line, QLatin1String("</form>")))
        inForm = false;
    }
  }
  return -1;
}

short FieldLocator::FindField(const QStringList &lines, short formIndex) {
  int form = -1;
  int field = -1;
  for (const QString &line : lines) {
    if (Has(line, QLatin1String("<form")))
      ++form;
    if (form == formIndex) {
      // The text-area line is counted before the check below returns, so it counts itself: "<input
      // a", "<input b", "<textarea" in the target form give 2.
      if (Has(line, QLatin1String("<textarea")) || Has(line, QLatin1String("<input")))
        ++field;
      if (Has(line, QLatin1String("textarea")))
        return Result(field);
    }
  }
  return -1;
}

QString FieldLocator::ScratchPath() { return DataFolder::File(QStringLiteral("htmltemp.txt")); }

short FieldLocator::FindMessageForm(const std::function<bool(QString *)> &outerHtml,
                                    const std::function<bool(QString *)> &innerHtml,
                                    const QString &scratchPath) {
  QString html;
  if (!outerHtml(&html))
    return -1;
  const short form = Pass(html, false, scratchPath);
  if (form >= 0)
    return form;
  if (!innerHtml(&html))
    return -1;
  return Pass(html, true, scratchPath);
}

short FieldLocator::FindMessageField(short formIndex, const QString &scratchPath) {
  QStringList lines;
  if (!Files::ReadLines(scratchPath, &lines))
    return -1;
  return FindField(lines, formIndex);
}
