#pragma once
#include <QString>

// Per-user protection of short secrets under a key that only the user can read.
namespace DataProtection {
// The mark that begins every protected text, so that a plain password is not taken for one.
inline constexpr QLatin1String Mark("pw1:");
// Protected text: the mark, then Base64 of nonce and ciphertext, so never "|", CR or LF.
// Empty when protection is not possible (the key cannot be made or read).
QString Protect(const QString &plain);
// False when the text is not something Protect made with this user's key. Text that earlier
// versions made without the mark opens too.
bool Unprotect(const QString &text, QString *plain);
} // namespace DataProtection
