#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "autostart/autostart_file.hpp"
#include "bridge/bridge_message.hpp"
#include "bridge/caller_check.hpp"
#include "bridge/command_handler.hpp"
#include "bridge/permission_set.hpp"
#include "bridge/service_table.hpp"
#include "bridge/window_services.hpp"
#include "record/saved_record.hpp"

namespace lumo::bridge {

// Every page call lives under this path: "/__bridge/<service>".
inline constexpr std::string_view bridge_path_prefix = "/__bridge/";

// The longest body a call may carry: room for the longest real argument, a file path escaped
// character by character, and for any dialog request; a longer one is refused unread.
inline constexpr std::size_t most_body_bytes = 65536;

// Turns page calls into window services and host commands once the caller and the
// permission set admit them.
class bridge_router {
 public:
  bridge_router(caller_policy callers, permission_set permissions, window_services& services,
                command_handler commands, autostart::autostart_file autostart,
                record::saved_record record);

  // Tells whether a request path addresses the bridge rather than a page file.
  static bool is_bridge_path(std::string_view path);

  // Answers the calls that are decided without their body: a preflight, a caller that is not
  // the page, a name that is not a service of the table in the window's permission set. The body is read only when this gives
  // nothing, and then at most one byte past most_body_bytes of it.
  std::optional<bridge_response> answer_without_body(const bridge_request& request) const;

  void route(const bridge_request& request, const bridge_responder& respond);

 private:
  // The window service a request may call, or nothing when the window may not call it.
  const window_service* admitted_service(const bridge_request& request) const;
  void run_command(const rapidjson::Value& args, const bridge_responder& respond);

  caller_policy callers_;
  permission_set permissions_;
  window_services& services_;
  command_handler commands_;
  autostart::autostart_file autostart_;
  record::saved_record record_;
};

}  // namespace lumo::bridge
