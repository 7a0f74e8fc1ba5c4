#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <csignal>
#include <functional>
#include <linux/capability.h>
#include <sys/resource.h>

// A folder that takes no new file while this lives: no write permission on it, and for root,
// which would pass over that, CAP_DAC_OVERRIDE lowered from this thread's effective set.
class FolderRefusingNewFiles {
public:
  explicit FolderRefusingNewFiles(const QString &folder);
  ~FolderRefusingNewFiles();
  FolderRefusingNewFiles(const FolderRefusingNewFiles &) = delete;
  FolderRefusingNewFiles &operator=(const FolderRefusingNewFiles &) = delete;
  bool refuses() const;

private:
  QByteArray folder_;
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool lowered_ = false;
  bool chmodded_ = false;
};

// While this lives, a write to a regular file of this process fails past `bytes` from its start,
// as on a full disk: the file-size limit is lowered, and SIGXFSZ ignored so that such a write
// only reports the failure. Nothing should print to a file meanwhile.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit &) = delete;
  FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
  rlimit saved_{};
  void (*handler_)(int) = SIG_DFL;
};

// Runs body in a child process and gives its exit code, or -1 when it did not exit normally.
// The child ends without running the test program's exit handlers; the parent always reaps it.
int InChild(const std::function<int()> &body);

// InChild for several bodies at once: each runs in a child of its own, and all start together
// once every child is there, so that they truly overlap. Gives their exit codes in order.
QList<int> InChildrenAtOnce(const QList<std::function<int()>> &bodies);
