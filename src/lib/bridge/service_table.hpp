#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <span>
#include <string_view>

#include "autostart/autostart_file.hpp"
#include "bridge/bridge_message.hpp"
#include "bridge/window_services.hpp"
#include "record/saved_record.hpp"

namespace lumo::bridge {

// Receives the answer of one call, exactly once; the open-file dialog answers later.
using bridge_responder = std::function<void(bridge_response)>;

// The path name of host commands; they are not window services, so no permission set lists it.
inline constexpr std::string_view command_service_name = "invoke";

// What the window services act on.
struct service_target {
  window_services& window;
  const autostart::autostart_file& autostart;
  const record::saved_record& record;
};

// One window service the page may call: its name, and what reads its arguments and answers.
// Arguments the reader refuses answer 400 and change nothing.
struct window_service {
  std::string_view name;
  void (*answer)(service_target& target, const rapidjson::Value& args,
                 const bridge_responder& respond);
};

// Every window service, listed once: the router routes by it and the pet window's permission set
// admits from it.
std::span<const window_service> window_service_table();

// Finds a service by its exact name; nothing for any other name.
const window_service* find_window_service(std::string_view name);

}  // namespace lumo::bridge
