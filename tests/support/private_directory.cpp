// Every test program of the default kind runs in a working directory of its
// own, made empty when the program starts and removed when it ends. ctest
// runs each test as a separate process, many at a time, and tests write
// their fixture files into the current directory by bare names, so tests
// that shared one would read each other's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class PrivateDirectory : public ::testing::Environment {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/nadir-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;  // stay where we are
    path_ = pattern;
    std::error_code ignored;
    std::filesystem::current_path(path_, ignored);
  }
  void TearDown() override {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::current_path("/tmp", ignored);
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::string path_;
};

// Registered before main runs; gtest owns and deletes it.
[[maybe_unused]] ::testing::Environment* const privateDirectory =
    ::testing::AddGlobalTestEnvironment(new PrivateDirectory);

}  // namespace
