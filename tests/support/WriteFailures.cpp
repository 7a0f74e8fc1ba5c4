/*
 * Causes write failures in the running test process by taking write permission from a folder, and
 * from root also CAP_DAC_OVERRIDE through raw capget and capset, or by lowering RLIMIT_FSIZE; the
 * destructors put both back. InChildrenAtOnce forks children that block on a pipe until all are
 * forked, then reaps each one.
 */
#include "WriteFailures.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

FolderRefusingNewFiles::FolderRefusingNewFiles(const QString &folder)
    : folder_(QFile::encodeName(folder)) {
  if (::geteuid() == 0) {
    // When reading or lowering capabilities fails, the constructor returns before chmod, so
    // neither flag is set and the destructor undoes nothing.
    if (::syscall(SYS_capget, &header_, saved_) != 0)
      return;
    // Version 3 capabilities span two 32-bit words; CAP_TO_INDEX picks the word and CAP_TO_MASK
    // the bit.
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
    if (::syscall(SYS_capset, &header_, lowered) != 0)
      return;
    lowered_ = true;
  }
  // 0555 keeps read and search but removes write for everyone; the destructor sets 0700, not the
  // earlier mode.
  chmodded_ = ::chmod(folder_.constData(), 0555) == 0;
}

FolderRefusingNewFiles::~FolderRefusingNewFiles() {
  if (chmodded_)
    ::chmod(folder_.constData(), 0700);
  if (lowered_)
    ::syscall(SYS_capset, &header_, saved_);
}

bool FolderRefusingNewFiles::refuses() const {
  const QByteArray probe = folder_ + "/probe";
  // O_CREAT with O_EXCL forces a real creation attempt; only EACCES counts as refusal, so any
  // other error, such as an existing probe, gives false.
  const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0)
    return errno == EACCES;
  ::close(fd);
  ::unlink(probe.constData());
  return false;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  ::getrlimit(RLIMIT_FSIZE, &saved_);
  // The earlier disposition is kept for the destructor.
  handler_ = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered; the hard limit stays, so the destructor can raise the soft one
  // again.
  const rlimit lowered{bytes, saved_.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &lowered);
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, handler_);
}

int InChild(const std::function<int()> &body) { return InChildrenAtOnce({body}).first(); }

QList<int> InChildrenAtOnce(const QList<std::function<int()>> &bodies) {
  // Every child waits until the parent closes its end of the gate, once all of them are forked.
  // A program some other thread starts meanwhile must not hold the gate open.
  int gate[2];
  if (::pipe2(gate, O_CLOEXEC) != 0)
    return QList<int>(bodies.size(), -1);
  QList<pid_t> pids;
  for (const auto &body : bodies) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(gate[1]);
      char c;
      // read blocks until every write end is closed, then returns 0; EINTR retries.
      while (::read(gate[0], &c, 1) < 0 && errno == EINTR) {
      }
      ::_exit(body());
    }
    pids << pid;
  }
  ::close(gate[0]);
  ::close(gate[1]);
  QList<int> codes;
  for (const pid_t pid : std::as_const(pids)) {
    int status = 0;
    pid_t reaped = -1;
    // A failed fork leaves pid -1, which is not waited for and gives code -1.
    while (pid > 0 && (reaped = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    codes << (pid > 0 && reaped == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return codes;
}
