// Scratch files for tests: a fresh directory, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` inside the directory, as a string for the file layer.
  std::string File(std::string_view name) const;
  // Writes `content` to `name` inside the directory and returns its path.
  std::string Write(std::string_view name, std::string_view content) const;

 private:
  std::filesystem::path path_;
};

// How many files (descriptors; handles on Windows) this process holds open.
int OpenDescriptorCount();
