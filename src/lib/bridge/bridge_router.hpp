#pragma once

#include <functional>
#include <string_view>

#include "autostart/autostart_file.hpp"
#include "bridge/bridge_message.hpp"
#include "bridge/caller_check.hpp"
#include "bridge/command_handler.hpp"
#include "bridge/permission_set.hpp"
#include "bridge/window_services.hpp"

namespace lumo::bridge {

// Every page call lives under this path: "/__bridge/<service>".
inline constexpr std::string_view bridge_path_prefix = "/__bridge/";

// Receives the answer of one call, exactly once; the open-file dialog answers later.
using bridge_responder = std::function<void(bridge_response)>;

// Turns page calls into window services and host commands once the caller and the
// permission set admit them.
class bridge_router {
 public:
  bridge_router(caller_policy callers, permission_set permissions, window_services& services,
                command_handler commands, autostart::autostart_file autostart);

  // Tells whether a request path addresses the bridge rather than a page file.
  static bool is_bridge_path(std::string_view path);

  void route(const bridge_request& request, const bridge_responder& respond);

 private:
  bridge_response run_service(std::string_view service, const rapidjson::Value& args);
  bridge_response run_command(const rapidjson::Value& args);
  void open_dialog(const rapidjson::Value& args, const bridge_responder& respond);
  bridge_response set_autostart(const rapidjson::Value& args);

  caller_policy callers_;
  permission_set permissions_;
  window_services& services_;
  command_handler commands_;
  autostart::autostart_file autostart_;
};

}  // namespace lumo::bridge
