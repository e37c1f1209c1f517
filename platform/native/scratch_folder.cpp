// The scratch folder of the two desktop backends: made under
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
#include <ctime>
#include <string>

#include "platform/files.h"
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

constexpr const char* OwnerFile = "owner";
constexpr const char* FolderPrefix = "nadir-blaze-";
// A folder without an owner (being made this moment, or left by an older
// game) is left this long.
constexpr long UnownedSeconds = 24 * 60 * 60;

// When the process started, in the clock ticks since boot that
// /proc/PID/stat gives (its 22nd field); 0 when it does not run.
unsigned long long StartTimeOf(pid_t pid) {
  std::string stat;
  if (ReadWholeFile("/proc/" + std::to_string(pid) + "/stat", 4096, &stat) != FileOk) return 0;
  // The name in brackets may hold spaces: the fields are counted after it.
  const std::string::size_type close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  int field = 3;  // at is the space before this field
  std::string::size_type at = close + 1;
  while (at < stat.size() && field < 22) {
    at = stat.find(' ', at + 1);
    if (at == std::string::npos) return 0;
    ++field;
  }
  return std::strtoull(stat.c_str() + at + 1, nullptr, 10);
}

// Whether the scratch folder at path belongs to a process that no longer
// runs: its owner file names a process that is gone, or one of that number
// started at another time.
bool LeftBehind(const std::string& path, const struct stat& info) {
  std::string owned;
  if (ReadWholeFile(path + "/" + OwnerFile, 64, &owned) != FileOk) {
    return std::time(nullptr) - info.st_mtime > UnownedSeconds;
  }
  char* end = nullptr;
  const long pid = std::strtol(owned.c_str(), &end, 10);
  if (pid <= 0 || end == owned.c_str()) return false;
  const unsigned long long started = std::strtoull(end, nullptr, 10);
  const unsigned long long now = StartTimeOf(static_cast<pid_t>(pid));
  return now == 0 || (started != 0 && now != started);
}

// Removes the scratch folders in base that processes now gone left.
void RemoveStaleFolders(const std::string& base) {
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) return;
  const std::size_t length = std::strlen(FolderPrefix) + 6;  // mkdtemp's six
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != length || name.compare(0, std::strlen(FolderPrefix), FolderPrefix) != 0) continue;
    const std::string path = (base == "/" ? "" : base) + "/" + name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) continue;
    if (!LeftBehind(path, info)) continue;
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    EmptyFolder(fd, 0);
    close(fd);
    rmdir(path.c_str());
  }
  closedir(dir);
}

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
    if (value == nullptr || value[0] == '\0') continue;
    // A relative one means the folder the program was started in, which it
    // leaves for its data folder: made whole against that.
    return value[0] == '/' ? std::string(value) : AbsolutePath(StartFolder() + "/" + value);
  }
  return "/tmp";
}

bool PrepareScratchFolder(const std::string& base, const std::string& pattern, std::string* reason) {
  if (pattern.size() >= sizeof removalPath) {
    if (reason) *reason = std::strerror(ENAMETOOLONG);
    return false;
  }
  RemoveStaleFolders(base);
  return true;
}

void ScratchFolderMade(const std::string& folder) {
  owner = getpid();
  InstallRemovers();
  // Written last: a signal in between finds either no path or the whole one.
  std::memcpy(removalPath, folder.c_str(), folder.size() + 1);
  // Who made it, so that the next start can tell a folder left by a process
  // that is gone (killed, or crashed past every handler).
  const std::string owned = std::to_string(owner) + " " + std::to_string(StartTimeOf(owner)) + "\n";
  WriteWholeFile(folder + "/" + OwnerFile, owned.data(), owned.size());
}

bool OwnScratchFolder() { return owner == getpid(); }


}  // namespace backend
}  // namespace platform
