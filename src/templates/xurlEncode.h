#pragma once
#include <QString>

namespace xurlEncode {
// Wraps every "http://" link and then every e-mail address of text in the given pieces:
// a link becomes LinkOpen01, link, LinkOpen02, link, LinkClose01; an address becomes
// LinkOpen01, MailCall01, address, LinkOpen02, address, LinkClose01.
QString ConvertLinks(const QString &text, const QString &LinkOpen01, const QString &LinkOpen02,
                     const QString &LinkClose01, const QString &MailCall01);
} // namespace xurlEncode
