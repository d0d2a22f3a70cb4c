#include "autostart/autostart_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

namespace lumo::autostart {
namespace {

namespace fs = std::filesystem;

error failure(std::string_view action, const fs::path& path, int code) {
  std::string text = "cannot ";
  text += action;
  text += ' ';
  text += path.string();
  text += ": ";
  text += std::generic_category().message(code);
  return fail(std::move(text));
}

// Writes the whole text into a new file, or removes what it began; gives the system's
// error number, 0 when it worked.
int write_new_file(const fs::path& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  std::size_t written = 0;
  int code = 0;
  while (written < text.size() && code == 0) {
    ssize_t count = ::write(fd, text.data() + written, text.size() - written);
    if (count >= 0) {
      written += static_cast<std::size_t>(count);
    } else if (errno != EINTR) {
      code = errno;
    }
  }
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code != 0) ::unlink(path.c_str());
  return code;
}

}  // namespace

autostart_file::autostart_file(fs::path path, std::string text)
    : path_(std::move(path)), text_(std::move(text)) {}

bool autostart_file::exists() const {
  std::error_code ignored;
  return fs::is_regular_file(path_, ignored);
}

bool autostart_file::current() const {
  std::ifstream file(path_, std::ios::binary);
  if (!file) return false;
  const std::string held{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return held == text_;
}

result<void> autostart_file::enable() const {
  std::error_code code;
  fs::create_directories(path_.parent_path(), code);
  if (code) return failure("create", path_.parent_path(), code.value());
  // Written beside the entry and renamed over it, so a desktop never reads half an entry
  // and a failed write leaves the old one whole.
  fs::path partial = path_;
  partial += ".partial";
  if (int written = write_new_file(partial, text_); written != 0) {
    return failure("write", path_, written);
  }
  if (::rename(partial.c_str(), path_.c_str()) != 0) {
    int renamed = errno;
    ::unlink(partial.c_str());
    return failure("write", path_, renamed);
  }
  return {};
}

result<void> autostart_file::disable() const {
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) return failure("remove", path_, errno);
  return {};
}

}  // namespace lumo::autostart
