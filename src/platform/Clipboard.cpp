/*
 * Reads and writes the system clipboard's text through the application's clipboard object.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Clipboard {

void SetText(const QString &text) { QGuiApplication::clipboard()->setText(text); }

QString GetText() { return QGuiApplication::clipboard()->text(); }

} // namespace Clipboard
