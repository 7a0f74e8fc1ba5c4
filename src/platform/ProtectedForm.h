#pragma once
#include <QString>

namespace DataProtection {
// Whether text has the form Protect gives it: the mark, then canonical Base64 of a nonce, a MAC
// and a ciphertext of a length a password can have. Tells a password sealed under a key that is
// lost from a plain one, which a failed opening alone cannot; text without the mark is plain.
bool IsProtectedForm(const QString &text);
} // namespace DataProtection
