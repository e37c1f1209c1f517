// The scratch folder on the desktop (both of its backends): made under
// $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp, and removed by code that is
// safe inside a signal handler (plain system calls on buffers made
// beforehand); the same code removes it on a normal exit, so the path a
// signal takes is the one every run tests.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/shared/scratch_folder.h"

namespace platform {
namespace {

pid_t owner = 0;                  // the process that made it (a fork's child leaves it alone)
char removalPath[PATH_MAX] = {};  // the folder, for the removal at exit and in signals
bool exitHookSet = false;

constexpr int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP};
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

void RemoveOnSignal(int signal) {
  int saved = errno;
  RemoveNow();
  errno = saved;
  // End the program as the signal would have without us.
  struct sigaction plain = {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(signal, &plain, nullptr);
  raise(signal);
}

void InstallRemovers() {
  if (!exitHookSet) {
    exitHookSet = true;
    std::atexit(RemoveAtExit);
  }
  // Looked at each time a folder is made: a signal given back to its plain
  // action since then (a child of a fork may do that) gets the remover again.
  for (int signal : HandledSignals) {
    struct sigaction current = {};
    if (sigaction(signal, nullptr, &current) != 0) continue;
    // A signal the starter chose to ignore (nohup ...) stays ignored.
    if (current.sa_handler != SIG_DFL) continue;
    struct sigaction remover = {};
    remover.sa_handler = RemoveOnSignal;
    sigemptyset(&remover.sa_mask);
    for (int other : HandledSignals) sigaddset(&remover.sa_mask, other);
    sigaction(signal, &remover, nullptr);
  }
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
