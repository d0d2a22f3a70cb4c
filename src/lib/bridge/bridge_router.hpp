#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "autostart/autostart_file.hpp"
#include "bridge/bridge_message.hpp"
#include "bridge/command_handler.hpp"
#include "bridge/record_keeper.hpp"
#include "bridge/service_table.hpp"
#include "bridge/window_services.hpp"

namespace lumo::bridge {

// The longest body a call may carry: room for the longest real argument, a file path escaped
// character by character, and for any dialog request; a longer one is refused unread.
inline constexpr std::size_t most_body_bytes = 65536;

// The answer to a call whose body is longer than most_body_bytes.
bridge_response body_too_long();

// The table's row a call reaches, or the answer that refuses it, decided from the caller and the
// name alone: a refused call's body is never parsed.
std::variant<const window_service*, bridge_response> admit_call(std::string_view service,
                                                                bool from_page);

// Answers the pet window's page calls from the service table. It knows services, arguments and
// whether a call came from the page; reading a call out of a script message is its channel's
// business.
class bridge_router {
 public:
  bridge_router(window_services& window, command_handler commands,
                autostart::autostart_file autostart, record_keeper record,
                std::optional<std::string> sample_pack = std::nullopt);

  // Admits and answers a call.
  void route(const bridge_call& call, const bridge_responder& respond);

 private:
  void answer(const window_service& service, std::string_view body,
              const bridge_responder& respond);

  window_services& window_;
  command_handler commands_;
  autostart::autostart_file autostart_;
  record_keeper record_;
  std::optional<std::string> sample_pack_;
};

}  // namespace lumo::bridge
