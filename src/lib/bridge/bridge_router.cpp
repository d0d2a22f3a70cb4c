#include "bridge/bridge_router.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "bridge/service_arguments.hpp"

namespace lumo::bridge {
namespace {

// A development page calls across origins; its answers must name its origin to reach it.
bridge_response with_allowed_origin(const std::optional<std::string>& origin,
                                    bridge_response response) {
  if (origin) response.headers.emplace_back("Access-Control-Allow-Origin", *origin);
  return response;
}

std::string_view service_name(std::string_view path) {
  path.remove_prefix(std::min(path.size(), bridge_path_prefix.size()));
  return path;
}

}  // namespace

bridge_router::bridge_router(caller_policy callers, permission_set permissions,
                             window_services& services, command_handler commands,
                             autostart::autostart_file autostart, record::saved_record record)
    : callers_(std::move(callers)),
      permissions_(std::move(permissions)),
      services_(services),
      commands_(std::move(commands)),
      autostart_(std::move(autostart)),
      record_(std::move(record)) {}

bool bridge_router::is_bridge_path(std::string_view path) {
  return path.starts_with(bridge_path_prefix);
}

const window_service* bridge_router::admitted_service(const bridge_request& request) const {
  const std::string_view service = service_name(request.path);
  if (!permissions_.admits(request.window_label, service)) return nullptr;
  return find_window_service(service);
}

std::optional<bridge_response> bridge_router::answer_without_body(
    const bridge_request& request) const {
  if (admitted_preflight(callers_, request)) return preflight_answer(*request.origin);
  if (!caller_admitted(callers_, request)) {
    return with_allowed_origin(
        development_caller(callers_, request),
        text_failure(403, "bridge call refused: the caller is not this window's page"));
  }
  const std::string_view service = service_name(request.path);
  if (service != command_service_name && !admitted_service(request)) {
    return with_allowed_origin(
        development_caller(callers_, request),
        text_failure(403, "window service not permitted: " + std::string(service)));
  }
  return std::nullopt;
}

void bridge_router::route(const bridge_request& request, const bridge_responder& respond_to_page) {
  if (auto answer = answer_without_body(request)) {
    respond_to_page(std::move(*answer));
    return;
  }
  bridge_responder respond = [origin = development_caller(callers_, request),
                              respond_to_page](bridge_response response) {
    respond_to_page(with_allowed_origin(origin, std::move(response)));
  };
  if (request.body.size() > most_body_bytes) {
    respond(text_failure(413, "bridge call refused: the body is longer than " +
                                  std::to_string(most_body_bytes) + " bytes"));
    return;
  }
  auto args = parse_arguments(request.body);
  if (!args) {
    respond(text_failure(400, args.error_text()));
    return;
  }
  if (service_name(request.path) == command_service_name) {
    run_command(*args, respond);
    return;
  }
  // answer_without_body let the call through, so the table holds its service.
  service_target target{services_, autostart_, record_};
  admitted_service(request)->answer(target, *args, respond);
}

void bridge_router::run_command(const rapidjson::Value& args, const bridge_responder& respond) {
  auto command = args.FindMember("command");
  if (command == args.MemberEnd() || !command->value.IsString()) {
    respond(text_failure(400, "invalid argument `command`: expected a string"));
    return;
  }
  std::string_view name(command->value.GetString(), command->value.GetStringLength());
  static const rapidjson::Value no_arguments(rapidjson::kObjectType);
  auto command_args = args.FindMember("args");
  const rapidjson::Value& passed =
      command_args == args.MemberEnd() ? no_arguments : command_args->value;
  commands_.answer(name, passed, respond);
}

}  // namespace lumo::bridge
