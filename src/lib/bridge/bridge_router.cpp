#include "bridge/bridge_router.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "bridge/service_arguments.hpp"
#include "bridge/service_results.hpp"
#include "bridge/sprite_arguments.hpp"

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
                             autostart::autostart_file autostart)
    : callers_(std::move(callers)),
      permissions_(std::move(permissions)),
      services_(services),
      commands_(std::move(commands)),
      autostart_(std::move(autostart)) {}

bool bridge_router::is_bridge_path(std::string_view path) {
  return path.starts_with(bridge_path_prefix);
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
  if (service != "invoke" && !permissions_.admits(request.window_label, service)) {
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
  const std::string_view service = service_name(request.path);
  bool is_command = service == "invoke";
  auto args = parse_arguments(request.body);
  if (!args) {
    respond(text_failure(400, args.error_text()));
    return;
  }
  if (is_command) {
    respond(run_command(*args));
  } else if (service == "open_dialog") {
    open_dialog(*args, respond);
  } else if (service == "close") {
    // The answer goes out first: once the window is gone nobody is left to receive it.
    respond(json_answer("null"));
    services_.close();
  } else {
    respond(run_service(service, *args));
  }
}

bridge_response bridge_router::run_service(std::string_view service, const rapidjson::Value& args) {
  if (service == "outer_position") return json_answer(position_json(services_.outer_position()));
  if (service == "scale_factor") return json_answer(number_json(services_.scale_factor()));
  if (service == "available_monitors") {
    return json_answer(monitors_json(services_.available_monitors()));
  }
  if (service == "primary_monitor") {
    return json_answer(optional_monitor_json(services_.primary_monitor()));
  }
  if (service == "set_size") {
    auto size = read_size_arguments(args, current_bounds());
    if (!size) return text_failure(400, size.error_text());
    services_.set_size(size->width, size->height);
    return json_answer("null");
  }
  if (service == "set_position") {
    auto position = read_position_arguments(args, current_bounds());
    if (!position) return text_failure(400, position.error_text());
    services_.set_position(position->x, position->y);
    return json_answer("null");
  }
  if (service == "show_sprite") {
    auto declaration = read_sprite_declaration(args);
    if (!declaration) return text_failure(400, declaration.error_text());
    auto shown = services_.show_sprite(*declaration);
    if (!shown) return text_failure(400, shown.error_text());
    return json_answer("null");
  }
  if (service == "start_dragging") {
    services_.start_dragging();
    return json_answer("null");
  }
  if (service == "autostart_enabled") return json_answer(bool_json(autostart_.exists()));
  if (service == "set_autostart") return set_autostart(args);
  return text_failure(404, "unknown service: " + std::string(service));
}

window_bounds bridge_router::current_bounds() {
  return bounds_for(services_.available_monitors(), services_.scale_factor());
}

bridge_response bridge_router::run_command(const rapidjson::Value& args) {
  auto command = args.FindMember("command");
  if (command == args.MemberEnd() || !command->value.IsString()) {
    return text_failure(400, "invalid argument `command`: expected a string");
  }
  std::string_view name(command->value.GetString(), command->value.GetStringLength());
  static const rapidjson::Value no_arguments(rapidjson::kObjectType);
  auto command_args = args.FindMember("args");
  const rapidjson::Value& passed =
      command_args == args.MemberEnd() ? no_arguments : command_args->value;
  if (auto answer = commands_.handle(name, passed)) return std::move(*answer);
  return text_failure(404, "unknown command: " + std::string(name));
}

// Answers whether the entry is there afterwards, which is what the switch shows.
bridge_response bridge_router::set_autostart(const rapidjson::Value& args) {
  auto enabled = read_autostart_arguments(args);
  if (!enabled) return text_failure(400, enabled.error_text());
  auto done = *enabled ? autostart_.enable() : autostart_.disable();
  if (!done) return text_failure(500, done.error_text());
  return json_answer(bool_json(autostart_.exists()));
}

void bridge_router::open_dialog(const rapidjson::Value& args, const bridge_responder& respond) {
  auto options = read_open_dialog_arguments(args);
  if (!options) {
    respond(text_failure(400, options.error_text()));
    return;
  }
  services_.open_file_dialog(*options, [respond](std::optional<std::string> path) {
    respond(json_answer(optional_text_json(path)));
  });
}

}  // namespace lumo::bridge
