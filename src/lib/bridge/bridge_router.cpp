/*
 * Takes a page call through admission, a length check and argument parsing, then hands it to the
 * table row of its service. A step that refuses answers at once and returns, so the row runs only
 * for calls that passed them all.
 */
#include "bridge/bridge_router.hpp"

#include <string>
#include <utility>

#include "bridge/service_arguments.hpp"

namespace lumo::bridge {

bridge_response body_too_long() {
  return text_failure(413, "bridge call refused: the body is longer than " +
                               std::to_string(most_body_bytes) + " bytes");
}

std::variant<const window_service*, bridge_response> admit_call(std::string_view service,
                                                                bool from_page) {
  // The caller is checked before the name, so a foreign caller gets the same answer for known and
  // unknown services.
  if (!from_page) {
    return text_failure(403, "bridge call refused: the caller is not this window's page");
  }
  if (const window_service* row = find_window_service(service)) return row;
  return text_failure(403, "window service not permitted: " + std::string(service));
}

// The window is held by reference and must outlive the router; the other parts are moved in and
// owned.
bridge_router::bridge_router(window_services& window, command_handler commands,
                             autostart::autostart_file autostart, record_keeper record,
                             std::optional<std::string> sample_pack)
    : window_(window),
      commands_(std::move(commands)),
      autostart_(std::move(autostart)),
      record_(std::move(record)),
      sample_pack_(std::move(sample_pack)) {}

void bridge_router::answer(const window_service& service, std::string_view body,
                           const bridge_responder& respond) {
  // A body of exactly 65536 bytes still passes; 65537 gets the 413 answer before the parser sees
  // it.
  if (body.size() > most_body_bytes) {
    respond(body_too_long());
    return;
  }
  auto args = parse_arguments(body);
  if (!args) {
    respond(text_failure(400, args.error_text()));
    return;
  }
  service_target target{window_, autostart_, record_, commands_, sample_pack_};
  service.answer(target, *args, respond);
}

void bridge_router::route(const bridge_call& call, const bridge_responder& respond) {
  auto admitted = admit_call(call.service, call.from_page);
  // Once this branch has returned, the variant can only hold the row, so the std::get below cannot
  // throw.
  if (auto* refusal = std::get_if<bridge_response>(&admitted)) {
    respond(std::move(*refusal));
    return;
  }
  answer(*std::get<const window_service*>(admitted), call.body, respond);
}

}  // namespace lumo::bridge
