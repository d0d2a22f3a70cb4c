/*
 * Connects the pack loader to the bridge's commands, builds the context before the application
 * that takes it over, and stays in the event loop until the window closes.
 */
#include "app/run.hpp"

#include <cstdlib>

#include "app/exit_status.hpp"
#include "app/platform.hpp"
#include "app/startup_thread.hpp"
#include "pack/load_pack_json.hpp"

namespace lumo::app {

void run() {
  bridge::command_handler commands(
      [](const std::string& path) { return pack::load_pack_json(path); });
  app_context context = build_context_on_startup_thread();
  auto application = build_platform_application(std::move(context), std::move(commands));
  if (!application) fail_startup("Lumo Pet Player 啟動失敗: " + application.error_text());
  (*application)->run_until_closed();
  // `std::exit` does not destroy local variables, so the application is released by hand first.
  application->reset();
  std::exit(0);
}

}  // namespace lumo::app
