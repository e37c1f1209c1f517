// The fuzz harnesses' helpers. Most readers under test take file names, so
// an input is handed to them as a file that lives in memory only (an
// anonymous memory file, named through /proc/self/fd): nothing touches the
// disk, and nothing is left behind when the harness ends, however it ends.
// Each run also starts from empty headless logs and with no file named as
// unreadable yet, so that no run keeps or sees what an earlier one left.
#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/asset_problems.h"
#include "platform/headless/control.h"

namespace fuzz {

class MemoryFile {
 public:
  explicit MemoryFile(const char* name) : fd_(::memfd_create(name, MFD_CLOEXEC)) {
    if (fd_ < 0) {
      std::perror("memfd_create");
      std::abort();
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~MemoryFile() { ::close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // The name a reader opens the file by.
  const char* Path() const { return path_.c_str(); }

  // The file holds exactly these bytes.
  bool Write(const std::uint8_t* data, std::size_t size) const {
    if (::ftruncate(fd_, 0) != 0) return false;
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  // What the file holds now (a reader may have written it).
  std::size_t Size() const {
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    return end < 0 ? 0 : static_cast<std::size_t>(end);
  }

 private:
  int fd_;
  std::string path_;
};

// Empties every log the headless backend keeps, and forgets which assets
// were named as unreadable.
inline void StartRun() {
  platform::headless::ClearLogs();
  platform::headless::ClearLogs();
  ForgetAssetProblems();
}

}  // namespace fuzz
