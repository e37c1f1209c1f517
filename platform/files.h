// Files and folders, the one way the engine and the game reach them. Every
// file read from outside is read whole with a limit that is checked against
// its size before anything is read, and only ordinary files are opened: a
// FIFO, a device, a socket or a folder is refused by name, and the opening
// never waits on one. A file the game keeps (scores, settings) is replaced
// through a temporary file beside it that is flushed to the disk and renamed
// over it, so that a crash or a full disk leaves the old file or the new one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

enum FileStatus {
  FileOk = 0,
  FileMissing,      // nothing of that name
  FileNotOrdinary,  // a folder, a FIFO, a device or a socket
  FileTooLarge,     // larger than the limit the reader gave
  FileFailed,       // the system's error (no permission, a read error ...)
};

// --- reading ----------------------------------------------------------------
// Reads the whole of an ordinary file of at most limit bytes. Anything else
// gives its status, with *reason saying why in words ("missing", "it is a
// FIFO, not an ordinary file", "larger than 1048576 bytes", the system's
// words); *bytes is then empty.
FileStatus ReadWholeFile(const std::string& path, std::size_t limit, std::string* bytes,
                         std::string* reason = nullptr);
FileStatus ReadWholeFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>* bytes,
                         std::string* reason = nullptr);
// The first count bytes of an ordinary file (fewer when it is shorter), and
// its size: headers that say how large the rest must be.
FileStatus ReadFileHead(const std::string& path, std::size_t count, std::vector<std::uint8_t>* head,
                        std::uint64_t* size, std::string* reason = nullptr);
// Whether path names an ordinary file, without opening it.
FileStatus OrdinaryFile(const std::string& path, std::string* reason = nullptr);
// "it is a folder, not an ordinary file" and the like for what is there.
std::string FileStatusWords(FileStatus status, std::size_t limit = 0);

// What tells a file from another of that name, or from itself rewritten:
// its device, its number there, its size and the time of its last change.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t changedSeconds = 0;
  std::int64_t changedNanoseconds = 0;
  bool operator==(const FileIdentity& other) const = default;
};
// False for anything but an ordinary file.
bool IdentityOfFile(const std::string& path, FileIdentity* identity);

// Whether two names stand for one file: the same file when both exist (a
// link, another spelling of the path), else the same whole path.
bool SameFile(const std::string& a, const std::string& b);

bool IsFolder(const std::string& path);
// The names of the ordinary files in folder (no folders, links or devices),
// sorted; false with the reason when it cannot be read.
bool OrdinaryFilesIn(const std::string& folder, std::vector<std::string>* names, std::string* reason = nullptr);
// Anything of that name, a dangling link too.
bool PathExists(const std::string& path);

// --- writing ----------------------------------------------------------------
// Replaces the file at path with bytes: written to a temporary file in the
// same folder (path + ".XXXXXX"), flushed to the disk, renamed over path,
// the folder flushed. False with the reason when it could not; the old file
// is then as it was and no temporary file is left.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* reason = nullptr);
// Writes bytes as the whole content of path (made or overwritten in place):
// the game's own scratch files. False with the reason when it could not; a
// new file then holds nothing.
bool WriteWholeFile(const std::string& path, const void* bytes, std::size_t size, std::string* reason = nullptr);
// Writes bytes as a new file of the player's (a screenshot): made or
// emptied, written, flushed to the disk. False with the reason when it could
// not be written whole; what was written is then removed.
bool SaveNewFile(const std::string& path, const void* bytes, std::size_t size, std::string* reason = nullptr);
bool RemoveFile(const std::string& path, std::string* reason = nullptr);
// Renames without replacing: false when to exists already.
bool MoveAside(const std::string& from, const std::string& to, std::string* reason = nullptr);
// Removes the temporary files of ReplaceFile(path, ...) (path + ".XXXXXX")
// last changed more than ageSeconds ago: what writers that were killed left
// behind. The number removed.
int RemoveOldTemporaryFiles(const std::string& path, long ageSeconds);

// A file written a piece at a time (a recording, a trace, a log). Nothing is
// lost quietly: Failed() tells whether every piece reached the file.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Made or emptied; false with the reason when it cannot be.
  bool Open(const std::string& path, std::string* reason = nullptr);
  // The program's standard output, or its standard error, not closed.
  void UseStandardOutput();
  void UseStandardError();
  bool IsOpen() const { return file_ != nullptr; }
  bool Write(const void* bytes, std::size_t size);
  bool Write(const std::string& text) { return Write(text.data(), text.size()); }
  bool Flush();
  // True when everything written reached the file.
  bool Close();
  bool Failed() const { return failed_; }

 private:
  std::FILE* file_ = nullptr;
  bool owned_ = false;
  bool failed_ = false;
};

// --- locks --------------------------------------------------------------------
// An advisory lock on a file shared by copies of the program (the high-score
// table): the lock file beside it is made when missing, and the lock is
// waited for. Released by Unlock or with the object.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Unlock(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Lock(const std::string& lockPath, std::string* reason = nullptr);
  void Unlock();

 private:
  int fd_ = -1;
};

// --- folders ------------------------------------------------------------------
// Makes a folder and its missing parents (mode 0700 for those it makes);
// true when it exists as a folder afterwards, else *reason says why.
bool MakeFolders(const std::string& path, std::string* reason = nullptr);
// The folder the running program's file is in, its links followed; empty
// when the system does not say.
std::string ProgramFolder();
// The current folder; "." when the system does not say.
std::string CurrentFolder();
// The current folder as it was when the program started, before it changed
// into its data folder: what a relative path from the environment or the
// command line means.
const std::string& StartFolder();
// Makes path the current folder; false with the reason when it cannot.
bool ChangeFolder(const std::string& path, std::string* reason = nullptr);
// path made absolute against the current folder (as it stands now), and
// cleaned of "." parts and repeated slashes.
std::string AbsolutePath(const std::string& path);
// The folder part of a path ("." for a bare name), and the name part.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);
// Whether a name given inside a file (a picture a stage names) stays inside
// the folder it is looked up in: relative, and no ".." part.
bool StaysInFolder(const std::string& name);

}  // namespace platform
