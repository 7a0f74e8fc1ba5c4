#pragma once
#include <QString>
#include <QStringList>

// Text files and paths. Paths are built with backslashes; they are mapped to "/" on opening.
// Text is UTF-8; the program writes CR LF line ends itself.
namespace Files {
QString NativePath(const QString &path);

// Directory search: the name of the first regular file whose name matches the path's last
// component as a case-insensitive wildcard pattern and does not begin with "."; "" when
// there is none. ok is false when the search itself fails (no such folder, bad pattern).
QString Dir(const QString &pathPattern, bool *ok = nullptr);

// Whether what stands at the path, links followed, is a regular file or nothing: anything else
// (a folder, a pipe, a device) is neither read nor written.
bool IsRegularOrAbsent(const QString &nativePath);

// Reading rule: a line ends at CR, an LF right after that CR belongs to the line end, any
// other LF is part of the line; the last line may end at the end of the file.
bool ReadLines(const QString &path, QStringList *lines);

// Rewrites the whole file through a temporary file and a rename: a crash never leaves half a
// file, and a file that cannot be written keeps its content. Where the folder takes no new file,
// a writable file is rewritten in place instead. Either way a write that fails, for a full disk
// or a size limit too, leaves the old content byte for byte and returns false. A path that is a
// link stays one: the file at the end of its chain is rewritten, in its own folder.
bool WriteAll(const QString &path, const QString &text);

// WriteAll for a path as the system names it, with the bytes to write. Where it fails to write a
// regular file, errno tells why: no room (ENOSPC, EDQUOT, EFBIG), no permission (EACCES, EPERM,
// EROFS), or another cause.
bool ReplaceFile(const QString &nativePath, const QByteArray &bytes);

// Appends, creating the file when it is absent. An append that fails leaves the file at its old
// length.
bool Append(const QString &path, const QString &text);
} // namespace Files
