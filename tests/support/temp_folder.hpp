#pragma once

#include <filesystem>
#include <string>

namespace lumo::pack::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class temp_folder {
 public:
  temp_folder();
  ~temp_folder();
  temp_folder(const temp_folder&) = delete;
  temp_folder& operator=(const temp_folder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The whole of a file as bytes; empty when it cannot be read.
std::string read_text(const std::filesystem::path& path);

}  // namespace lumo::pack::testing
