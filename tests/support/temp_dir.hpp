#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace test_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dodgeroom-XXXXXX").string();
    _path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return _path; }

  // Writes a file (creating its folders) and returns its full path.
  std::filesystem::path write(const std::string& relative, const std::string& bytes = "") const {
    const auto file = _path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  std::filesystem::path make_dir(const std::string& relative) const {
    std::filesystem::create_directories(_path / relative);
    return _path / relative;
  }

 private:
  std::filesystem::path _path;
};

}  // namespace test_support
