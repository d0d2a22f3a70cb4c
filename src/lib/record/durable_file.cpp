#include "record/durable_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

#include "record/write_failure.hpp"

namespace lumo::record {
namespace {

namespace fs = std::filesystem;

// The system's error number of creating the folder, 0 when it is there now.
int make_folder(const fs::path& folder) {
  std::error_code code;
  fs::create_directories(folder, code);
  if (fs::is_directory(folder)) return 0;
  return code ? code.value() : ENOTDIR;
}

int write_all(int fd, std::string_view text) {
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t count = ::write(fd, text.data() + written, text.size() - written);
    if (count >= 0) {
      written += static_cast<std::size_t>(count);
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

// Writes and syncs a new file of a name of its own beside the target, so that two writers
// never share a half-written file; gives its error number, 0 when it worked, and its name.
int write_synced(std::string& temporary, std::string_view text) {
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    temporary.clear();
    return errno;
  }
  int code = write_all(fd, text);
  if (code == 0 && ::fsync(fd) != 0) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  return code;
}

// The rename reaches the disk only once the folder's own entry list is synced.
void sync_folder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

result<void> replace_file_durably(const fs::path& path, std::string_view text) {
  const fs::path folder = path.parent_path();
  if (int code = make_folder(folder); code != 0) return fail(write_failure_text(code, folder));
  std::string temporary = path.string() + ".partial-XXXXXX";
  int code = write_synced(temporary, text);
  if (code == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) code = errno;
  if (code != 0) {
    if (!temporary.empty()) ::unlink(temporary.c_str());
    return fail(write_failure_text(code, folder));
  }
  sync_folder(folder);
  return {};
}

std::optional<std::string> read_file_start(const fs::path& path, std::size_t bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  bool readable = true;
  while (text.size() < bytes) {
    ssize_t count = ::read(fd, buffer, std::min(sizeof buffer, bytes - text.size()));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      readable = count == 0;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  if (!readable) return std::nullopt;
  return text;
}

std::optional<std::string> read_small_file(const fs::path& path, std::size_t most_bytes) {
  std::optional<std::string> text = read_file_start(path, most_bytes + 1);
  if (text && text->size() > most_bytes) return std::nullopt;
  return text;
}

bool keep_aside(const fs::path& path) {
  const std::string aside = path.string() + ".damaged-" + std::to_string(std::time(nullptr));
  return ::rename(path.c_str(), aside.c_str()) == 0;
}

}  // namespace lumo::record
