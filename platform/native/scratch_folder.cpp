// The scratch folder on the desktop (both of its backends): made under
// $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp, and removed by code that is
// safe inside a signal handler (plain system calls on buffers made
// beforehand, run by the signal set-up of signals.h); the same code removes
// it on a normal exit, so the path a signal takes is the one every run tests.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/native/signals.h"
#include "platform/shared/scratch_folder.h"

namespace platform {
namespace {

pid_t owner = 0;                  // the process that made it (a fork's child leaves it alone)
char removalPath[PATH_MAX] = {};  // the folder, for the removal at exit and in signals
bool exitHookSet = false;

// Folders inside the scratch folder are removed this many levels deep.
constexpr int MaxDepth = 8;

// Removes everything inside the open folder fd, then nothing else.
void EmptyFolder(int fd, int depth) {
  alignas(8) char buffer[2048];
  // Entries removed while reading may shift what is left: read again until
  // a pass removes nothing.
  for (bool removed = true; removed;) {
    removed = false;
    lseek(fd, 0, SEEK_SET);
    for (;;) {
      long got = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
      if (got <= 0) break;
      for (long at = 0; at < got;) {
        struct Entry {
          ino64_t inode;
          off64_t offset;
          unsigned short length;
          unsigned char type;
          char name[1];
        };
        const Entry* entry = reinterpret_cast<const Entry*>(buffer + at);
        at += entry->length;
        const char* name = entry->name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        if (unlinkat(fd, name, 0) == 0) {
          removed = true;
          continue;
        }
        if (depth >= MaxDepth) continue;
        int inner = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) continue;
        EmptyFolder(inner, depth + 1);
        close(inner);
        if (unlinkat(fd, name, AT_REMOVEDIR) == 0) removed = true;
      }
    }
  }
}

// Safe in a signal handler.
void RemoveNow() {
  if (removalPath[0] == '\0' || getpid() != owner) return;
  int fd = open(removalPath, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    EmptyFolder(fd, 0);
    close(fd);
  }
  rmdir(removalPath);
  removalPath[0] = '\0';
}

void RemoveAtExit() { RemoveNow(); }

void InstallRemovers() {
  if (!exitHookSet) {
    exitHookSet = true;
    std::atexit(RemoveAtExit);
  }
  native::CleanUpOnSignals(RemoveNow);
}

}  // namespace

namespace backend {

std::string ScratchBase() {
  for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return "/tmp";
}

bool PrepareScratchFolder(const std::string&, const std::string& pattern, std::string* reason) {
  if (pattern.size() < sizeof removalPath) return true;
  if (reason) *reason = std::strerror(ENAMETOOLONG);
  return false;
}

void ScratchFolderMade(const std::string& folder) {
  owner = getpid();
  InstallRemovers();
  // Written last: a signal in between finds either no path or the whole one.
  std::memcpy(removalPath, folder.c_str(), folder.size() + 1);
}

bool OwnScratchFolder() { return owner == getpid(); }

void RemoveScratchFolderNow(const std::string&) { RemoveNow(); }

}  // namespace backend
}  // namespace platform
