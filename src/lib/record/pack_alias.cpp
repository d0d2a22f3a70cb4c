#include "record/pack_alias.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "record/write_failure.hpp"

namespace lumo::record {
namespace {

// FNV-1a: a stable name for the same bytes, run after run.
std::uint64_t fingerprint(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  // Unsigned, so that bytes above 0x7F are not sign-extended into the hash's upper bits.
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string link_target(const std::filesystem::path& link) {
  std::string target(4096, '\0');
  ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
  // A missing link leaves an empty target, which sends pack_alias on to create it.
  target.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
  return target;
}

}  // namespace

result<std::string> pack_alias(const std::filesystem::path& folder, const std::string& path) {
  char name[40];
  std::snprintf(name, sizeof name, "%016llx.lumopack.zip",
                static_cast<unsigned long long>(fingerprint(path)));
  const std::filesystem::path link = folder / name;
  std::error_code code;
  // An error here is not tested, since the symlink call then fails and reports it.
  std::filesystem::create_directories(folder, code);
  if (link_target(link) == path) return link.string();
  ::unlink(link.c_str());
  if (::symlink(path.c_str(), link.c_str()) != 0) {
    return fail("無法匯入這個路徑不是 UTF-8 的檔案（" + write_failure_text(errno, folder) + "）");
  }
  return link.string();
}

}  // namespace lumo::record
