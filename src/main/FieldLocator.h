#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Finds the message field of a forum page in a line-broken copy of the page's HTML: the first
// text area that stands inside a form.
namespace FieldLocator {
// Starts a new line before every form, input and text-area tag. The first pass is for the body's
// outer HTML, the second for its inner HTML.
QString InsertBreaks(const QString &html, bool secondPass);

// Zero-based number of the first form that holds a "textarea" line; -1 when there is none.
short FindForm(const QStringList &lines);

// Zero-based position of the text-area line among the input and text-area lines of form number
// formIndex; -1 when there is none.
short FindField(const QStringList &lines, short formIndex);

// The scratch file "htmltemp.txt" in the data folder.
QString ScratchPath();

// The whole search: outer HTML through the first pass, written to and read back from the scratch
// file; when that finds no form, inner HTML through the second pass. -1 when the HTML cannot be
// read or the file cannot be written or read.
short FindMessageForm(const std::function<bool(QString *)> &outerHtml,
                      const std::function<bool(QString *)> &innerHtml,
                      const QString &scratchPath = ScratchPath());

// Counts in the copy that FindMessageForm left in the scratch file.
short FindMessageField(short formIndex, const QString &scratchPath = ScratchPath());
} // namespace FieldLocator
