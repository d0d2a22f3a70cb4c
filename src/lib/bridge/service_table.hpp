#pragma once

#include <rapidjson/document.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "autostart/autostart_file.hpp"
#include "bridge/bridge_message.hpp"
#include "bridge/command_handler.hpp"
#include "bridge/record_keeper.hpp"
#include "bridge/window_services.hpp"

namespace lumo::bridge {

// What the services act on: the window, the desktop's files, the host's commands and the sample
// pack that comes with the program (none where it is not installed).
struct service_target {
  window_services& window;
  const autostart::autostart_file& autostart;
  const record_keeper& record;
  const command_handler& commands;
  const std::optional<std::string>& sample_pack;
};

// One service the page may call: its name, and what reads its arguments and answers. Arguments
// the reader refuses answer 400 and change nothing. The host's commands are one more row,
// `invoke`, whose answer may come from another thread's work.
struct window_service {
  std::string_view name;
  void (*answer)(service_target& target, const rapidjson::Value& args,
                 const bridge_responder& respond);
};

// Every service the pet window's page may call, listed once: a name outside it is refused.
std::span<const window_service> window_service_table();

// Finds a service by its exact name; nothing for any other name.
const window_service* find_window_service(std::string_view name);

}  // namespace lumo::bridge
