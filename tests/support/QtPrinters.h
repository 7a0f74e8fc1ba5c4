/*
 * PrintTo overloads that googletest picks up for Qt values in assertion messages: a string quoted,
 * a list as {"a", "b"}, a size as 640x480.
 */
#pragma once
#include <QSize>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable failure messages for Qt strings and sizes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) {
  *os << '{';
  for (int i = 0; i < l.size(); ++i)
    *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
  *os << '}';
}
inline void PrintTo(const QSize &s, std::ostream *os) { *os << s.width() << 'x' << s.height(); }
