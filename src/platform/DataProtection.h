#pragma once
#include <QString>

// Per-user protection of short secrets under a key that only the user can read.
namespace DataProtection {
// Protected text: Base64 of nonce and ciphertext, so never "|", CR or LF.
// Empty when protection is not possible (the key cannot be made or read).
QString Protect(const QString &plain);
// False when the text is not something Protect made with this user's key.
bool Unprotect(const QString &text, QString *plain);
} // namespace DataProtection
