/*
 * Recognizes the sealed form of a password by its shape alone, without any key.
 */
#include "platform/ProtectedForm.h"

#include <QByteArray>
#include <sodium.h>

#include "platform/DataProtection.h"

namespace {
// Far beyond any password; a longer text is taken as plain.
constexpr int MaxCiphertext = 4096;
} // namespace

namespace DataProtection {

bool IsProtectedForm(const QString &text) {
  if (!text.startsWith(Mark))
    return false;
  const QStringView base64 = QStringView(text).mid(Mark.size());
  // Only ASCII can be Base64, and the check runs before toLatin1 narrows the characters.
  for (const QChar c : base64)
    if (c.unicode() > 0x7f)
      return false;
  const QByteArray ascii = base64.toLatin1();
  const auto decoded =
      QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded)
    return false;
  const int header = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  const int size = decoded.decoded.size();
  // Re-encoding must give back exactly the input, so text that decodes but is not canonical is
  // refused. The decoded bytes must hold at least a nonce and a MAC.
  return size >= header && size - header <= MaxCiphertext && decoded.decoded.toBase64() == ascii;
}

} // namespace DataProtection
