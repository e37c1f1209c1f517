// The private scratch folder both desktop backends share. The
// folder is removed by code that is safe inside a signal handler (plain
// system calls on buffers made beforehand), and the same code removes it on
// a normal exit, so the path a signal takes is the one every run tests.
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

#include "platform/paths.h"

namespace platform {

namespace {

std::string folder;             // empty while there is none
pid_t owner = 0;                // the process that made it (a fork's child leaves it alone)
char removalPath[PATH_MAX] = {};  // the same path, for the removal at exit and in signals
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

std::string ScratchBase() {
  for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return "/tmp";
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool MakeScratchFolder(std::string* where, std::string* reason) {
  if (!folder.empty() && owner == getpid() && IsFolder(folder)) return true;
  folder.clear();
  std::string base = ScratchBase();
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (where) *where = base;
  std::string pattern = (base == "/" ? "" : base) + "/nadir-blaze-XXXXXX";
  if (pattern.size() >= sizeof removalPath) {
    if (reason) *reason = std::strerror(ENAMETOOLONG);
    return false;
  }
  std::string made = pattern;
  if (mkdtemp(made.data()) == nullptr) {
    if (reason) *reason = std::strerror(errno);
    return false;
  }
  folder = made;
  owner = getpid();
  InstallRemovers();
  // Written last: a signal in between finds either no path or the whole one.
  std::memcpy(removalPath, folder.c_str(), folder.size() + 1);
  return true;
}

const std::string& ScratchFolder() {
  MakeScratchFolder();
  return folder;
}

std::string ScratchPath(const std::string& name) {
  const std::string& made = ScratchFolder();
  if (!made.empty()) return made + "/" + name;
  // Under a folder that mkdtemp never makes, so writing there fails.
  return ScratchBase() + "/nadir-blaze-XXXXXX/" + name;
}

std::string FindInScratchFolder(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || folder.empty()) return name;
  std::string inside = folder + "/" + name;
  return access(inside.c_str(), F_OK) == 0 ? inside : name;
}

void RemoveScratchFolder() {
  RemoveNow();
  folder.clear();
}

}  // namespace platform
