// A scratch directory that is the current directory for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace testing_support {

class ScratchDir {
 public:
  ScratchDir() {
    path_ = make_unique_dir().string();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(path_);
  }
  const std::string& path() const { return path_; }

  static void write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  // A new directory under the host's temporary folder; create_directory is false for a name
  // that is taken, so two tests never share one.
  static std::filesystem::path make_unique_dir() {
    std::random_device seed;
    std::mt19937_64 rng(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path p = base / ("tiersync-test-" + std::to_string(rng()));
      if (std::filesystem::create_directory(p)) return p;
    }
    throw std::runtime_error("no scratch directory could be made");
  }

  std::string path_;
  std::filesystem::path old_;
};

}  // namespace testing_support
