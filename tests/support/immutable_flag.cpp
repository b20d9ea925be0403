/*
 * Changes a directory's immutable flag through the Linux inode flag calls, and reports false on
 * every other platform.
 */
#include "immutable_flag.h"

#include <QFile>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace gs::test {

#ifdef Q_OS_LINUX

bool setImmutable(const QString& directory, bool immutable) {
  const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  // The current flags are read first so that the others survive. If reading fails, nothing is
  // written back.
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

#else

bool setImmutable(const QString&, bool) { return false; }

#endif

}  // namespace gs::test
