/*
 * Exercises the data-file layer. DataFolder names a file as the folder, a backslash and the name,
 * and Files maps that name to a native path before finding, reading, replacing or appending. Dir
 * returns the first matching regular visible file and sets an ok flag apart from its result.
 * ReadLines splits only at carriage returns. WriteAll replaces a file whole, through a temporary
 * file or in place where the folder takes no new file, and Append adds to it; every writer must
 * leave old content whole on failure, reach the target through links without replacing them, and
 * refuse anything that is not a regular file.
 */
#include <QDir>
#include <QFile>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "support/TestEnv.h"
#include "support/WriteFailures.h"

namespace {

class FilesTest : public TestEnv {
protected:
  // The path as the program builds it: folder, backslash, name.
  QString winPath(const QString &name) const { return dataDir.path() + "\\" + name; }
};

// DataFolder::File builds folder, backslash and name, and NativePath turns that into the path the
// fixture reads, so a write through the backslash name lands in the folder.
TEST_F(FilesTest, DataFileNamesUseABackslashThatOpeningMapsToTheFolder) {
  EXPECT_EQ(DataFolder::Path(), dataDir.path());
  EXPECT_EQ(DataFolder::File("posts.txt"), dataDir.path() + "\\posts.txt");
  EXPECT_EQ(Files::NativePath(DataFolder::File("posts.txt")), dataPath("posts.txt"));

  ASSERT_TRUE(Files::WriteAll(DataFolder::File("posts.txt"), "x"));
  EXPECT_EQ(readData("posts.txt"), "x");
}

TEST_F(FilesTest, DirReportsTheFirstRegularVisibleFileMatchingThePattern) {
  for (const char *name : {"a[1].txt", "notes.md", "posts.txt", ".hidden.txt"})
    writeData(name, "x");
  ASSERT_TRUE(QDir(dataDir.path()).mkdir("dir.txt"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(dataPath("pipe.txt")).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(dataPath("posts.txt"), dataPath("link.txt")));
  ASSERT_TRUE(QFile::link(dataPath("nothing"), dataPath("dangling.txt")));
  ASSERT_TRUE(QFile::link(dataPath("dir.txt"), dataPath("dirlink.txt")));

  // Matching ignores case, takes * and ? as wildcards and brackets literally, and skips fifos,
  // directories, dangling links and hidden names, even for *hidden*; for *.txt the expected
  // a[1].txt is the match whose name sorts first.
  const struct {
    const char *pattern;
    const char *found;
  } cases[] = {
      {"posts.txt", "posts.txt"},
      {"POSTS.TXT", "posts.txt"},
      {"*.txt", "a[1].txt"},
      {"a[1].txt", "a[1].txt"}, // brackets are no wildcard
      {"a1.txt", ""},
      {"p*", "posts.txt"},      // skips the fifo
      {"d*", ""},               // directory, dangling link, link to a directory
      {"l?nk.TXT", "link.txt"}, // a link to a regular file counts
      {".hidden.txt", ""},
      {"*hidden*", ""},
      {"*.md", "notes.md"},
      {"posts", ""},
  };
  for (const auto &c : cases) {
    // ok starts false, so the check proves Dir sets it; an empty result with ok true means no
    // match, not a failure.
    bool ok = false;
    EXPECT_EQ(Files::Dir(winPath(c.pattern), &ok), c.found) << c.pattern;
    EXPECT_TRUE(ok) << c.pattern;
  }
}

TEST_F(FilesTest, DirFailsWithoutAFolderOrPattern) {
  writeData("posts.txt", "x");
  for (const QString &path : {winPath("missing\\posts.txt"), winPath(""), QString()}) {
    // Here ok starts true, so each case must clear it.
    bool ok = true;
    EXPECT_EQ(Files::Dir(path, &ok), "") << path.toStdString();
    EXPECT_FALSE(ok) << path.toStdString();
  }
}

TEST_F(FilesTest, ReadLinesEndsLinesAtCarriageReturns) {
  // Lines end at each CR, and an LF right after a CR belongs to that ending, while a lone LF is
  // text. Traced: a\r\r\nb gives a, then an empty line ended by the second CR and its LF, then b,
  // which is kept though no CR ends it.
  const struct {
    QByteArray bytes;
    QStringList lines;
  } cases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\nb\r\n\r\n", {"a", "", "b", ""}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\nb\nc\n", {"a\nb\nc\n"}},
      {"a\n\r\n", {"a\n"}},
      {"last", {"last"}},
      {" \r\n  \r\n", {" ", "  "}},
      {"caf\xc3\xa9 \xe2\x82\xac\r\n", {QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac")}},
  };
  for (const auto &c : cases) {
    writeData("f.txt", c.bytes);
    // The stale entry checks that the list is replaced, not appended to; a failed read, in the
    // next test, clears it.
    QStringList lines{"stale"};
    ASSERT_TRUE(Files::ReadLines(winPath("f.txt"), &lines)) << c.bytes.toStdString();
    EXPECT_EQ(lines, c.lines) << c.bytes.toStdString();
  }
}

TEST_F(FilesTest, ReadLinesFailsForAMissingFile) {
  QStringList lines{"stale"};
  EXPECT_FALSE(Files::ReadLines(winPath("missing.txt"), &lines));
  EXPECT_TRUE(lines.isEmpty());
}

TEST_F(FilesTest, WriteAllReplacesTheWholeFileAsUtf8) {
  // A long first content followed by a short one checks that no old bytes survive past the new
  // end.
  ASSERT_TRUE(Files::WriteAll(winPath("f.txt"), "a much longer first content\r\n"));
  ASSERT_TRUE(Files::WriteAll(winPath("f.txt"), QString::fromUtf8("\xc3\xa9\r\n")));
  EXPECT_EQ(readData("f.txt"), "\xc3\xa9\r\n");
  ASSERT_TRUE(Files::WriteAll(winPath("f.txt"), ""));
  EXPECT_TRUE(QFile::exists(dataPath("f.txt")));
  EXPECT_EQ(readData("f.txt"), "");
  // No temporary file stays behind.
  EXPECT_EQ(QDir(dataDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.txt"});
}

// Three failures: a file without write permission, a directory named like the file, and a missing
// folder in the path.
TEST_F(FilesTest, WriteAllKeepsTheContentOfAFileItCannotWrite) {
  writeData("ro.txt", "old");
  ASSERT_TRUE(QFile::setPermissions(dataPath("ro.txt"), QFile::ReadOwner | QFile::ReadUser));
  EXPECT_FALSE(Files::WriteAll(winPath("ro.txt"), "new"));
  EXPECT_EQ(readData("ro.txt"), "old");

  ASSERT_TRUE(QDir(dataDir.path()).mkdir("dir.txt"));
  EXPECT_FALSE(Files::WriteAll(winPath("dir.txt"), "new"));
  EXPECT_TRUE(QFileInfo(dataPath("dir.txt")).isDir());

  EXPECT_FALSE(Files::WriteAll(winPath("missing\\f.txt"), "new"));
}

// The lists, sizes and logins are still saved where the folder takes no temporary file; what
// cannot be written keeps its content there too.
TEST_F(FilesTest, WriteAllRewritesAWritableFileInPlaceWhereTheFolderTakesNoNewFile) {
  writeData("f.txt", "a much longer first content\r\n");
  writeData("ro.txt", "old");
  ASSERT_TRUE(QFile::setPermissions(dataPath("ro.txt"), QFile::ReadOwner | QFile::ReadUser));
  // While folder lives, dataDir is expected to take no new file, which refuses() confirms before
  // the writes mean anything.
  const FolderRefusingNewFiles folder(dataDir.path());
  ASSERT_TRUE(folder.refuses());

  EXPECT_TRUE(Files::WriteAll(winPath("f.txt"), QString::fromUtf8("new \xc3\xa9\r\n")));
  EXPECT_EQ(readData("f.txt"), "new \xc3\xa9\r\n");
  EXPECT_FALSE(Files::WriteAll(winPath("ro.txt"), "new"));
  EXPECT_EQ(readData("ro.txt"), "old");
  EXPECT_FALSE(Files::WriteAll(winPath("new.txt"), "new"));
  EXPECT_EQ(QDir(dataDir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"f.txt", "ro.txt"}));
}

// A write that a full disk or a size limit stops midway: through the temporary file or in place,
// shorter or longer than the old content, the writer says so and the old file stays whole.
TEST_F(FilesTest, AWriteCutShortLeavesTheOldFileWholeAndSaysSo) {
  // Sizes are bytes. With 9000 old and 4000 new bytes, a limit of 1000 stops the write inside the
  // old span; with 1000 old and 4000 new, a limit of 2000 stops it past the old end.
  const struct {
    const char *name;
    int oldSize, newSize;
    rlim_t limit;
  } cuts[] = {
      {"cut inside the old content", 9000, 4000, 1000},
      {"cut past the old end", 1000, 4000, 2000},
  };
  const struct {
    const char *name;
    bool (*write)(const QString &, const QString &);
  } writers[] = {{"WriteAll", Files::WriteAll}, {"Append", Files::Append}};
  for (const bool inPlace : {false, true})
    for (const auto &cut : cuts)
      for (const auto &writer : writers) {
        const std::string name = std::string(writer.name) + ", " + cut.name +
                                 (inPlace ? ", in place" : ", through a temporary file");
        QByteArray old;
        // Numbered CRLF lines, truncated to exactly oldSize bytes.
        for (int i = 0; old.size() < cut.oldSize; ++i)
          old += QByteArray::number(i) + "\r\n";
        old.truncate(cut.oldSize);
        writeData("f.txt", old);

        // The refusing folder and the size limit are made inside the lambda given to InChild and
        // end with it; code is 0 when the writer reports failure, 1 when it claims success, and 2
        // when the folder could not be made to refuse.
        const int code = InChild([&] {
          std::optional<FolderRefusingNewFiles> folder;
          if (inPlace && !folder.emplace(dataDir.path()).refuses())
            return 2;
          const FileSizeLimit limit(cut.limit);
          // QString(newSize, 'n') is newSize ASCII characters, so newSize bytes once written as
          // UTF-8.
          return writer.write(winPath("f.txt"), QString(cut.newSize, 'n')) ? 1 : 0;
        });
        EXPECT_EQ(code, 0) << name << " (1: reported success, 2: the folder took new files)";
        EXPECT_EQ(readData("f.txt"), old) << name;
        EXPECT_EQ(QDir(dataDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.txt"})
            << name;
      }
}

// readlink writes no terminating null, so n is used as the length; a path that is no link gives an
// empty string.
QString linkText(const QString &path) {
  char text[4096];
  const ssize_t n = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
  return n < 0 ? QString() : QFile::decodeName(QByteArray(text, n));
}

// A data file kept in another folder through a link, or a chain of them: a write reaches the file
// at the end, each link read from where it stands, and every link stays as it was.
TEST_F(FilesTest, AWriteThroughALinkReachesItsTargetAndKeepsTheLink) {
  for (const char *folder : {"links", "target", "hops/deeper"})
    ASSERT_TRUE(QDir(dataDir.path()).mkpath(folder));
  const QString target = dataPath("target/posts.txt");
  // Relative link texts resolve from the link's own folder: from links/, ../target/posts.txt
  // reaches the target, and the chain passes through hops/deeper first.
  const struct {
    const char *name;
    QList<QPair<QString, QString>> links; // where each stands, what it holds
  } chains[] = {
      {"relative", {{"links/posts.txt", "../target/posts.txt"}}},
      {"absolute", {{"links/posts.txt", target}}},
      {"chain",
       {{"links/posts.txt", "../hops/deeper/hop.txt"},
        {"hops/deeper/hop.txt", "../../target/posts.txt"}}},
  };
  // mode is set on the target before writing; ok is the expected result, and content is what the
  // target must then hold.
  const struct {
    const char *name;
    bool (*write)(const QString &, const QString &);
    bool inPlace;
    QFile::Permissions mode;
    bool ok;
    QByteArray content;
  } writers[] = {
      {"WriteAll", Files::WriteAll, false, QFile::ReadOwner | QFile::WriteOwner, true, "new\r\n"},
      {"WriteAll in place", Files::WriteAll, true, QFile::ReadOwner | QFile::WriteOwner, true,
       "new\r\n"},
      {"WriteAll to a read-only file", Files::WriteAll, false, QFile::ReadOwner, false, "old\r\n"},
      {"Append", Files::Append, false, QFile::ReadOwner | QFile::WriteOwner, true,
       "old\r\nnew\r\n"},
  };
  for (const auto &chain : chains)
    for (const auto &writer : writers) {
      const std::string name = std::string(chain.name) + ", " + writer.name;
      QFile::remove(target);
      writeData("target/posts.txt", "old\r\n");
      ASSERT_TRUE(QFile::setPermissions(target, writer.mode));
      for (const auto &[link, text] : chain.links) {
        // symlink fails on an existing path, so the previous case's link is removed first.
        QFile::remove(dataPath(link));
        ASSERT_EQ(::symlink(QFile::encodeName(text).constData(),
                            QFile::encodeName(dataPath(link)).constData()),
                  0);
      }

      bool written = false;
      {
        // The refusing folder is put on target, where the file lives, not on links; the block ends
        // it before the checks.
        std::optional<FolderRefusingNewFiles> folder;
        if (writer.inPlace)
          ASSERT_TRUE(folder.emplace(dataPath("target")).refuses()) << name;
        written = writer.write(winPath("links\\posts.txt"), "new\r\n");
      }
      EXPECT_EQ(written, writer.ok) << name;
      // Unchanged link texts show that the writer went through the links instead of replacing one
      // with a regular file.
      for (const auto &[link, text] : chain.links)
        EXPECT_EQ(linkText(dataPath(link)), text) << name << ", " << link.toStdString();
      EXPECT_EQ(readData("target/posts.txt"), writer.content) << name;
      QStringList lines;
      EXPECT_TRUE(Files::ReadLines(winPath("links\\posts.txt"), &lines)) << name;
      // ReadLines drops each CRLF, so joining with CRLF and adding the last one rebuilds the
      // bytes: old and new give old\r\nnew\r\n.
      EXPECT_EQ(lines.join("\r\n") + "\r\n", writer.content) << name;
      // No temporary file beside a link or the target.
      QStringList files;
      // System and Hidden widen the listing so that links and hidden leftovers show up.
      for (const char *folder : {"links", "target", "hops/deeper"})
        for (const QString &file :
             QDir(dataPath(folder)).entryList(QDir::Files | QDir::System | QDir::Hidden))
          files << folder + QString("/") + file;
      QStringList expected{"target/posts.txt"};
      for (const auto &link : chain.links)
        expected << link.first;
      files.sort();
      expected.sort();
      EXPECT_EQ(files, expected) << name;
    }
}

TEST_F(FilesTest, AppendCreatesTheFileAndKeepsWhatIsThere) {
  ASSERT_TRUE(Files::Append(winPath("f.txt"), "\r\n"));
  EXPECT_EQ(readData("f.txt"), "\r\n");
  writeData("g.txt", "a\r\n");
  ASSERT_TRUE(Files::Append(winPath("g.txt"), QString::fromUtf8("\xc3\xa9\r\n")));
  EXPECT_EQ(readData("g.txt"), "a\r\n\xc3\xa9\r\n");
  // Append creates a missing file but not a missing folder.
  EXPECT_FALSE(Files::Append(winPath("missing\\f.txt"), "x"));
}

TEST_F(FilesTest, WhatIsNotARegularFileIsNeverReadWrittenOrReplaced) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(dataPath("pipe.txt")).constData(), 0600), 0);
  ASSERT_TRUE(QDir(dataDir.path()).mkdir("dir.txt"));
  ASSERT_TRUE(QFile::link(dataPath("pipe.txt"), dataPath("pipelink.txt")));
  ASSERT_TRUE(QFile::link("/dev/zero", dataPath("zero.txt")));
  // stat follows links, so kind is the type bits of what a path finally names, or 0 if stat fails;
  // an unchanged kind shows that nothing was replaced by a regular file.
  const auto kind = [](const QString &path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & S_IFMT) : 0;
  };
  for (const char *name : {"pipe.txt", "dir.txt", "pipelink.txt", "zero.txt"}) {
    const int before = kind(dataPath(name));
    QStringList lines{"stale"};
    // A pipe without a writer would block a read for ever, the endless device fill memory.
    EXPECT_FALSE(Files::ReadLines(winPath(name), &lines)) << name;
    EXPECT_TRUE(lines.isEmpty()) << name;
    if (QString(name) != "zero.txt") {
      EXPECT_FALSE(Files::WriteAll(winPath(name), "new")) << name;
      EXPECT_FALSE(Files::Append(winPath(name), "\r\n")) << name;
    }
    EXPECT_EQ(kind(dataPath(name)), before) << name;
  }
  // The link to the fifo is still a link, not a file put in its place.
  EXPECT_TRUE(QFileInfo(dataPath("pipelink.txt")).isSymLink());
}

} // namespace
