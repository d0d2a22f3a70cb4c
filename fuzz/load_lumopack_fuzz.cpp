// The whole loader on one archive: the bytes become a file that load_lumopack opens by path.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pack/load_lumopack.hpp"

namespace {

// One anonymous file for the whole run, rewritten for every input: no disk, no leftovers.
int archive_file() {
  static const int fd = [] {
    const int created = memfd_create("lumo-fuzz-pack", MFD_CLOEXEC);
    if (created < 0) std::abort();
    return created;
  }();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = archive_file();
  if (ftruncate(fd, 0) != 0) std::abort();
  std::size_t written = 0;
  while (written < size) {
    const ssize_t count = pwrite(fd, data + written, size - written, static_cast<off_t>(written));
    if (count <= 0) std::abort();
    written += static_cast<std::size_t>(count);
  }
  const auto loaded = lumo::pack::load_lumopack("/proc/self/fd/" + std::to_string(fd));
  // Whatever the archive holds, the answer is a record or a text that says what went wrong.
  if (!loaded && loaded.error_text().empty()) std::abort();
  return 0;
}
