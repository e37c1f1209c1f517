// The file service every backend shares (files.h): plain system calls, each
// opening made with O_NONBLOCK so that a FIFO or a terminal never holds the
// program, and looked at with fstat before a byte is read.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

namespace platform {
namespace {

// A null reason means the caller doesn't want the words, so every function here can pass its own
// reason straight through.
void Say(std::string* reason, const std::string& words) {
  if (reason) *reason = words;
}

// What kind of thing other than an ordinary file the mode names.
const char* KindOf(mode_t mode) {
  // The order of these tests doesn't matter, since a mode names one type; the last line catches
  // whatever is left.
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not an ordinary file";
}

std::string NotOrdinary(mode_t mode) { return std::string("it is ") + KindOf(mode) + ", not an ordinary file"; }

std::string TooLarge(std::size_t limit) { return "larger than " + std::to_string(limit) + " bytes"; }

// Turns an errno value into a status and its words. The value comes in as an argument because a
// close or another call in between could change errno itself.
FileStatus FromErrno(int error, std::string* reason) {
  // ENOTDIR counts as missing too: for a/b where a is an ordinary file, nothing named a/b can
  // exist.
  if (error == ENOENT || error == ENOTDIR) {
    Say(reason, "missing");
    return FileMissing;
  }
  Say(reason, std::strerror(error));
  return FileFailed;
}

// An ordinary file opened for reading, or -1 with the status.
int OpenOrdinary(const std::string& path, struct stat* info, FileStatus* status, std::string* reason) {
  // An empty path is answered as missing without a system call, with the same status and words as
  // a name that isn't there.
  if (path.empty()) {
    *status = FromErrno(ENOENT, reason);
    return -1;
  }
  // O_NOCTTY keeps a terminal opened by mistake from becoming the controlling one, and O_CLOEXEC
  // keeps the descriptor out of programs started later.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *status = FromErrno(errno, reason);
    return -1;
  }
  if (::fstat(fd, info) != 0) {
    *status = FromErrno(errno, reason);
    ::close(fd);
    return -1;
  }
  // The check is made on the open descriptor, not on the path, so what was looked at is what will
  // be read even if the name is given to another file meanwhile.
  if (!S_ISREG(info->st_mode)) {
    Say(reason, NotOrdinary(info->st_mode));
    *status = FileNotOrdinary;
    ::close(fd);
    return -1;
  }
  *status = FileOk;
  // The caller now owns the descriptor and must close it; on each -1 above it was closed here or
  // never opened.
  return fd;
}

// Reads up to limit + 1 bytes into out (which holds the file's size in
// advance), so that a file that grew past the limit is seen.
template <typename Bytes>
FileStatus ReadWhole(const std::string& path, std::size_t limit, Bytes* out, std::string* reason) {
  // Emptied first, so that a failure never leaves the bytes of an earlier read in the caller's
  // buffer.
  out->clear();
  struct stat info;
  FileStatus status;
  const int fd = OpenOrdinary(path, &info, &status, reason);
  if (fd < 0) return status;
  // A file that already says it is too large is refused before any memory is taken for it.
  if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > limit) {
    ::close(fd);
    Say(reason, TooLarge(limit));
    return FileTooLarge;
  }
  // For a file that keeps its size, this first sizing holds all of it. With 100 bytes and a limit
  // of 1000, one read may fill the 100; the buffer then grows by min(65536, 901) to 1001, the next
  // read returns 0, and the resize after the loop cuts it back to 100.
  out->resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  for (;;) {
    // A full buffer doesn't prove the end of the file; only a read that returns 0 does. Growing
    // here also keeps read from being asked for zero bytes, whose answer of 0 would look like the
    // end.
    if (got == out->size()) {
      // Here got is limit + 1: the one byte too many has been read, which is enough to know the
      // file is too large.
      if (got > limit) break;
      // The file may be longer than it said (it grows, or /proc): go on a
      // block at a time, never past the limit and one byte.
      const std::size_t more = std::min<std::size_t>(65536, limit + 1 - got);
      out->resize(got + more);
    }
    const ssize_t n = ::read(fd, &(*out)[got], out->size() - got);
    // A signal interrupted the read before any byte came; nothing is lost by asking again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Kept before close, which may set errno itself.
      const int error = errno;
      ::close(fd);
      out->clear();
      return FromErrno(error, reason);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // Drops the part of the last block that was never filled.
  out->resize(got);
  if (got > limit) {
    out->clear();
    Say(reason, TooLarge(limit));
    return FileTooLarge;
  }
  return FileOk;
}

// Writes all the bytes, going on after short writes and interruptions. On false, error holds the
// cause and some of the bytes may already be in the file; on true, error is left alone.
bool WriteAll(int fd, const char* bytes, std::size_t size, int* error) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing without an error is treated as a full disk; trying again could
    // loop forever.
    if (n <= 0) {
      *error = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

FileStatus ReadWholeFile(const std::string& path, std::size_t limit, std::string* bytes, std::string* reason) {
  return ReadWhole(path, limit, bytes, reason);
}

FileStatus ReadWholeFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>* bytes,
                         std::string* reason) {
  return ReadWhole(path, limit, bytes, reason);
}

// Reads at most count bytes from the start. A shorter file is no error: head then holds just what
// there was, so callers must look at its length. The size, when asked for, is that of the whole
// file as fstat gave it, not of the head.
FileStatus ReadFileHead(const std::string& path, std::size_t count, std::vector<std::uint8_t>* head,
                        std::uint64_t* size, std::string* reason) {
  head->clear();
  if (size) *size = 0;
  struct stat info;
  FileStatus status;
  const int fd = OpenOrdinary(path, &info, &status, reason);
  if (fd < 0) return status;
  if (size) *size = static_cast<std::uint64_t>(info.st_size);
  head->resize(count);
  std::size_t got = 0;
  // A read may return fewer bytes than asked for before the end, so the loop goes on until count
  // is reached or a read gives 0.
  while (got < count) {
    const ssize_t n = ::read(fd, head->data() + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      head->clear();
      return FromErrno(error, reason);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  head->resize(got);
  return FileOk;
}

// Looks without opening, following symbolic links. FileOk therefore says what the path names, not
// that this program may read it.
FileStatus OrdinaryFile(const std::string& path, std::string* reason) {
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return FromErrno(path.empty() ? ENOENT : errno, reason);
  if (!S_ISREG(info.st_mode)) {
    Say(reason, NotOrdinary(info.st_mode));
    return FileNotOrdinary;
  }
  return FileOk;
}

// Words for a status when no reason was kept. The limit matters only for FileTooLarge and should
// be the one given to the read; FileFailed falls to the default.
std::string FileStatusWords(FileStatus status, std::size_t limit) {
  switch (status) {
    case FileOk: return "";
    case FileMissing: return "missing";
    case FileNotOrdinary: return "not an ordinary file";
    case FileTooLarge: return TooLarge(limit);
    default: return "cannot be read";
  }
}

// Device and inode tell which file it is; size and modification time, to the nanosecond, tell
// whether it seems to have changed since. On false, identity is left as it was.
bool IdentityOfFile(const std::string& path, FileIdentity* identity) {
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  *identity = FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                           static_cast<std::uint64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
                           static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
    // An inode number is unique only within its device, so both must match. Hard links and
    // symbolic links to one file thus count as the same.
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  // When either can't be looked at, for instance because it doesn't exist yet, only the spelling
  // is left to compare: from /home, x/../a and /home/a are the same.
  return AbsolutePath(a) == AbsolutePath(b);
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PathExists(const std::string& path) {
  struct stat info;
  // lstat looks at the link itself, so a symbolic link that leads nowhere still counts as
  // something being there.
  return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

// Writes a temporary file beside the old one and renames it over path, so a reader finds either
// the whole old file or the whole new one, and a failure before the rename leaves the old one
// untouched. The new file has the 0600 mode mkostemp gives it, and a symbolic link at path is
// replaced, not followed.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* reason) {
  // In the same folder, because a rename can't cross file systems. mkostemp writes the name it
  // chose over the six X's, so the string is the real name afterwards.
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    Say(reason, "cannot make a file in " + FolderOf(path) + ": " + std::strerror(errno));
    return false;
  }
  int error = 0;
  bool written = WriteAll(fd, bytes.data(), bytes.size(), &error);
  // The bytes must reach the disk before the rename does; otherwise a crash could leave the new
  // name on an empty or partial file.
  if (written && ::fsync(fd) != 0) {
    written = false;
    error = errno;
  }
  // Closed whatever happened before, but an earlier error keeps its place as the one reported.
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());  // our own half-written file, nothing else
    Say(reason, "cannot write " + path + ": " + std::strerror(error));
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // By now the new file is in place, so failing to sync the folder isn't reported as a failed
  // write.
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

bool WriteWholeFile(const std::string& path, const void* bytes, std::size_t size, std::string* reason) {
  // Overwritten in place and cut to length afterwards rather than emptied
  // first: the scratch file is rewritten by every expansion, and this spares
  // the file system freeing and refilling its pages.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    Say(reason, "cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    Say(reason, "cannot write " + path + ": " + NotOrdinary(info.st_mode));
    return false;
  }
  int error = 0;
  bool written = WriteAll(fd, static_cast<const char*>(bytes), size, &error);
  // A shorter text over a longer one needs the cut: 4 bytes written over 10 leave 6 old ones
  // behind. After a failed write the file is cut to nothing, so that no mixture of new and old
  // bytes can be taken for a whole file.
  if (::ftruncate(fd, static_cast<off_t>(written ? size : 0)) != 0 && written) {
    written = false;
    error = errno;
  }
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) Say(reason, "cannot write " + path + ": " + std::strerror(error));
  return written;
}

// Writes straight to path and syncs it before saying true. A file already there is emptied by the
// open, so unlike ReplaceFile this doesn't keep the old contents when the writing fails.
bool SaveNewFile(const std::string& path, const void* bytes, std::size_t size, std::string* reason) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    Say(reason, "cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    Say(reason, "cannot write " + path + ": " + NotOrdinary(info.st_mode));
    return false;
  }
  int error = 0;
  bool written = WriteAll(fd, static_cast<const char*>(bytes), size, &error);
  if (written && ::fsync(fd) != 0) {
    written = false;
    error = errno;
  }
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(path.c_str());  // the file just made, cut short
    Say(reason, "cannot write " + path + ": " + std::strerror(error));
  }
  return written;
}

bool RemoveFile(const std::string& path, std::string* reason) {
  // A file that is already gone is what the caller wanted, so ENOENT counts as success.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  Say(reason, "cannot remove " + path + ": " + std::strerror(errno));
  return false;
}

bool MoveAside(const std::string& from, const std::string& to, std::string* reason) {
  // A hard link never replaces what is there; a file system without links
  // gets a rename after a look.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  // Something has the name already; the rename below must not be tried, as it would replace it.
  if (errno == EEXIST) {
    Say(reason, to + " exists");
    return false;
  }
  if (!PathExists(to) && ::rename(from.c_str(), to.c_str()) == 0) return true;
  Say(reason, "cannot move " + from + " to " + to + ": " + std::strerror(errno));
  return false;
}

// Gives bare names, not paths, sorted because readdir promises no order. Symbolic links are left
// out even when they lead to ordinary files, since lstat looks at the link. The list is emptied
// even when the folder can't be read.
bool OrdinaryFilesIn(const std::string& folder, std::vector<std::string>* names, std::string* reason) {
  names->clear();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    Say(reason, "cannot read the folder " + folder + ": " + std::strerror(errno));
    return false;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat info;
    if (::lstat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) names->push_back(name);
  }
  ::closedir(dir);
  std::sort(names->begin(), names->end());
  return true;
}

// Clears away what ReplaceFile leaves when the program ends before its rename. For a path ending
// in save.dat it considers names such as save.dat.aB3xY9 and returns how many it removed; a folder
// that can't be read gives 0.
int RemoveOldTemporaryFiles(const std::string& path, long ageSeconds) {
  const std::string folder = FolderOf(path);
  const std::string prefix = NameOf(path) + ".";
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return 0;
  const std::time_t now = std::time(nullptr);
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // mkostemp's six letters and digits, and nothing else.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    bool temporary = true;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
      const char c = name[i];
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) temporary = false;
    }
    if (!temporary) continue;
    const std::string file = folder + "/" + name;
    struct stat info;
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // A young file may belong to another process still writing it. One dated in the future gives a
    // negative age and stays too.
    if (now - info.st_mtime <= ageSeconds) continue;
    if (::unlink(file.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

// --- OutputFile ---------------------------------------------------------------

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Open(const std::string& path, std::string* reason) {
  // Finishes the file before this one. Its result isn't looked at here, so a caller who needs it
  // must call Close first.
  Close();
  failed_ = false;
  // Opened without waiting (a FIFO with no reader fails at once rather than
  // holding the program), then written as a plain blocking stream.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    Say(reason, std::strerror(errno));
    failed_ = true;
    return false;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  // Without this, a write to a full pipe would fail with EAGAIN instead of waiting for the reader.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    Say(reason, std::strerror(errno));
    ::close(fd);
    failed_ = true;
    return false;
  }
  // The descriptor now belongs to the stream: fclose in Close closes both.
  owned_ = true;
  return true;
}

void OutputFile::UseStandardOutput() {
  Close();
  failed_ = false;
  file_ = stdout;
  // Not owned, so Close flushes the stream but leaves it open for the rest of the program.
  owned_ = false;
}

void OutputFile::UseStandardError() {
  Close();
  failed_ = false;
  file_ = stderr;
  owned_ = false;
}

bool OutputFile::Write(const void* bytes, std::size_t size) {
  // A failure sticks: later writes still go to the stream but keep returning false until the next
  // Open or Use call, so a caller may write many pieces and check only the last answer. Writing
  // with no file open is a failure as well.
  if (file_ == nullptr || (size > 0 && std::fwrite(bytes, 1, size, file_) != size)) failed_ = true;
  return !failed_;
}

bool OutputFile::Flush() {
  if (file_ == nullptr || std::fflush(file_) != 0) failed_ = true;
  return !failed_;
}

bool OutputFile::Close() {
  // A second Close does nothing and repeats the first one's answer.
  if (file_ == nullptr) return !failed_;
  // Buffered bytes may first meet a full disk here, so a file isn't known to be written until
  // Close returns true.
  if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
  if (owned_ && std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  owned_ = false;
  return !failed_;
}

// --- FileLock -------------------------------------------------------------------

bool FileLock::Lock(const std::string& lockPath, std::string* reason) {
  // An flock lock belongs to the opening, not the process: opening the same path again while still
  // holding the first lock would wait on itself forever.
  Unlock();
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) {
    Say(reason, "cannot lock " + lockPath + ": " + std::strerror(errno));
    return false;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    Say(reason, "cannot lock " + lockPath + ": " + NotOrdinary(info.st_mode));
    return false;
  }
  // Waits for as long as another holder keeps the lock; O_NONBLOCK on the open has no effect on
  // flock.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);
    Say(reason, "cannot lock " + lockPath + ": " + std::strerror(error));
    return false;
  }
  fd_ = fd;
  return true;
}

void FileLock::Unlock() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  // Marks the lock as not held, so a second Unlock does nothing. The lock file itself stays on the
  // disk.
  fd_ = -1;
}

// --- folders --------------------------------------------------------------------

bool MakeFolders(const std::string& path, std::string* reason) {
  if (path.empty()) {
    Say(reason, std::strerror(ENOENT));
    return false;
  }
  std::string::size_type at = 0;
  while (at != std::string::npos) {
    // Each turn takes a longer beginning of the path: /a/b gives /a, then /a/b. The search starts
    // one past the last slash, so a leading slash never yields an empty part, and at the end npos
    // makes substr take the whole path.
    at = path.find('/', at + 1);
    std::string part = path.substr(0, at);
    if (part.empty() || IsFolder(part)) continue;
    // EEXIST is let pass because another process may have made the folder since the look. If it is
    // an ordinary file instead, the next mkdir or the last check fails.
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      Say(reason, part + ": " + std::strerror(errno));
      return false;
    }
  }
  if (IsFolder(path)) return true;
  Say(reason, path + ": " + std::strerror(ENOTDIR));
  return false;
}

std::string ProgramFolder() {
  char self[PATH_MAX];
  // readlink adds no terminator, so one byte is kept back for it.
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "";
  self[length] = '\0';
  // The link names the program itself, its folders' links already followed.
  return FolderOf(self);
}

std::string CurrentFolder() {
  char cwd[PATH_MAX];
  return ::getcwd(cwd, sizeof cwd) ? cwd : ".";
}

namespace {
// Taken before main runs, so before any change of folder.
const std::string startFolder = CurrentFolder();
}  // namespace

const std::string& StartFolder() { return startFolder; }

bool ChangeFolder(const std::string& path, std::string* reason) {
  if (::chdir(path.c_str()) == 0) return true;
  Say(reason, std::strerror(errno));
  return false;
}

// Works on the text alone: the path needn't exist, and symbolic links aren't followed, so .. drops
// the name before it even where that is a link. /a/./b//../c becomes /a/c. Relative paths start
// from the current folder at the time of the call, not from StartFolder.
std::string AbsolutePath(const std::string& path) {
  const std::string whole = (!path.empty() && path[0] == '/') ? path : CurrentFolder() + "/" + path;
  std::vector<std::string> parts;
  std::string::size_type at = 0;
  while (at <= whole.size()) {
    std::string::size_type slash = whole.find('/', at);
    if (slash == std::string::npos) slash = whole.size();
    const std::string part = whole.substr(at, slash - at);
    if (part == "..") {
      // At the root there is nothing to drop, so /../a is /a.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = slash + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

// The part before the last slash: a/b gives a, /a gives /, and a bare name gives a dot, which can
// be opened as a folder.
std::string FolderOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Judges the name as text, without looking at the disk. Both slashes separate parts on every
// platform. A part that is exactly .. is refused even where the path would come back inside, as in
// a/../b, while a..b passes.
bool StaysInFolder(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  std::string::size_type at = 0;
  while (at <= name.size()) {
    std::string::size_type end = name.find_first_of("/\\", at);
    if (end == std::string::npos) end = name.size();
    if (name.compare(at, end - at, "..") == 0 && end - at == 2) return false;
    at = end + 1;
  }
  return true;
}

}  // namespace platform
