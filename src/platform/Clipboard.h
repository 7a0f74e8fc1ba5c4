#pragma once
#include <QString>

// The system clipboard, as text.
namespace Clipboard {
void SetText(const QString &text);
QString GetText();
} // namespace Clipboard
