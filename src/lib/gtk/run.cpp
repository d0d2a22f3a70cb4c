#include "gtk/run.hpp"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_context.hpp"
#include "app/exit_status.hpp"
#include "gtk/gtk_application.hpp"
#include "instance/command_line.hpp"
#include "pack/load_pack_json.hpp"

namespace lumo::gtk {

void run(const std::vector<std::string>& arguments) {
  // Baking a sheet makes scratch pictures of several megabytes and frees them at once. With
  // glibc's sliding threshold, later ones came from heaps it never gives back (a worker thread's
  // heap kept 9 MB for good); at a fixed threshold such blocks are mapped and unmapped whole.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  auto command_line = instance::read_command_line(arguments);
  if (!command_line) {
    std::fprintf(stderr, "%s\n%s\n", command_line.error_text().c_str(), instance::usage);
    std::exit(app::usage_failure_status);
  }
  auto sprites = std::make_shared<sprite::sprite_store>();
  bridge::command_handler commands(
      [](const std::string& path) { return pack::load_pack_json(path); },
      [sprites](const std::string& path) { return sprites->load(path); });
  app::app_context context = app::build_app_context();
  context.profile = command_line->profile;
  auto ran = run_pet(std::move(context), std::move(commands), std::move(sprites));
  if (!ran) app::fail_startup("Lumo Pet Player 啟動失敗: " + ran.error_text());
  std::exit(0);
}

}  // namespace lumo::gtk
