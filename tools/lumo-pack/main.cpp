#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "pack/load_lumopack.hpp"
#include "pack/load_pack_json.hpp"
#include "pack_summary.hpp"

namespace {

constexpr int success = 0;
constexpr int load_failed = 1;
constexpr int usage_error = 2;

int run_load(const std::string& path) {
  const auto json = lumo::pack::load_pack_json(path);
  if (!json) {
    std::cerr << json.error_text() << '\n';
    return load_failed;
  }
  // Large answers go out in one write, exactly as the host would hand them to the page.
  std::fwrite(json->data(), 1, json->size(), stdout);
  return std::fflush(stdout) == 0 ? success : load_failed;
}

int run_check(const std::string& path) {
  const auto pack = lumo::pack::load_lumopack(path);
  if (!pack) {
    std::cerr << pack.error_text() << '\n';
    return load_failed;
  }
  std::cout << lumo::tools::pack_summary(*pack) << std::flush;
  return std::cout ? success : load_failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) {
    const std::string_view command = argv[1];
    if (command == "load") return run_load(argv[2]);
    if (command == "check") return run_check(argv[2]);
  }
  std::cerr << "usage: lumo-pack load|check PATH\n";
  return usage_error;
}
