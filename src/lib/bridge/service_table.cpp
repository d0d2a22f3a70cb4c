#include "bridge/service_table.hpp"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <variant>

#include "bridge/service_arguments.hpp"
#include "bridge/service_results.hpp"
#include "bridge/sprite_arguments.hpp"
#include "bridge/window_bounds.hpp"

namespace lumo::bridge {
namespace {

using no_arguments = std::monostate;

// A service without arguments takes whatever object the page sends.
result<no_arguments> read_nothing(const rapidjson::Value&) { return no_arguments{}; }

window_bounds current_bounds(service_target& target) {
  return bounds_for(target.window.available_monitors(), target.window.scale_factor());
}

// Sizes and positions are checked against what the desktop shows at the time of the call.
result<logical_size> read_size(service_target& target, const rapidjson::Value& args) {
  return read_size_arguments(args, current_bounds(target));
}

result<logical_position> read_position(service_target& target, const rapidjson::Value& args) {
  return read_position_arguments(args, current_bounds(target));
}

template <auto read>
auto read_for(service_target& target, const rapidjson::Value& args) {
  if constexpr (std::is_invocable_v<decltype(read), service_target&, const rapidjson::Value&>) {
    return read(target, args);
  } else {
    return read(args);
  }
}

// Reads the arguments, then hands them to the handler, which either answers at once or is given
// the responder to answer when it can.
template <auto read, auto handle>
void answer(service_target& target, const rapidjson::Value& args, const bridge_responder& respond) {
  auto arguments = read_for<read>(target, args);
  if (!arguments) {
    respond(text_failure(400, arguments.error_text()));
    return;
  }
  if constexpr (std::is_invocable_v<decltype(handle), service_target&, decltype(*arguments),
                                    const bridge_responder&>) {
    handle(target, *arguments, respond);
  } else {
    respond(handle(target, *arguments));
  }
}

bridge_response outer_position(service_target& target, no_arguments) {
  return json_answer(position_json(target.window.outer_position()));
}

bridge_response scale_factor(service_target& target, no_arguments) {
  return json_answer(number_json(target.window.scale_factor()));
}

bridge_response available_monitors(service_target& target, no_arguments) {
  return json_answer(monitors_json(target.window.available_monitors()));
}

bridge_response primary_monitor(service_target& target, no_arguments) {
  return json_answer(optional_monitor_json(target.window.primary_monitor()));
}

bridge_response set_size(service_target& target, const logical_size& size) {
  target.window.set_size(size.width, size.height);
  return json_answer("null");
}

bridge_response set_position(service_target& target, const logical_position& position) {
  target.window.set_position(position.x, position.y);
  return json_answer("null");
}

bridge_response show_sprite(service_target& target, const sprite_declaration& declaration) {
  auto shown = target.window.show_sprite(declaration);
  if (!shown) return text_failure(400, shown.error_text());
  return json_answer("null");
}

bridge_response start_dragging(service_target& target, no_arguments) {
  target.window.start_dragging();
  return json_answer("null");
}

bridge_response autostart_enabled(service_target& target, no_arguments) {
  return json_answer(bool_json(target.autostart.exists()));
}

// Answers whether the entry is there afterwards, which is what the switch shows.
bridge_response set_autostart(service_target& target, const bool& enabled) {
  auto done = enabled ? target.autostart.enable() : target.autostart.disable();
  if (!done) return text_failure(500, done.error_text());
  return json_answer(bool_json(target.autostart.exists()));
}

bridge_response set_all_workspaces(service_target& target, const bool& enabled) {
  target.window.set_all_workspaces(enabled);
  return json_answer("null");
}

bridge_response watch_moves(service_target& target, const bool& enabled) {
  target.window.watch_moves(enabled);
  return json_answer("null");
}

bridge_response set_status_icon(service_target& target, const bool& enabled) {
  target.window.set_status_icon(enabled);
  return json_answer("null");
}

void saved_record(service_target& target, no_arguments, const bridge_responder& respond) {
  target.record.read([respond](std::optional<record::record_entries> entries) {
    respond(json_answer(optional_record_json(entries)));
  });
}

// Answers only once the copy is on the disk, so the page never shows a change as kept that a
// kill or a power cut could still take away; the window answers other calls meanwhile.
void save_record(service_target& target, const record::record_entries& entries,
                 const bridge_responder& respond) {
  target.record.save(entries, [respond](const result<void>& saved) {
    respond(saved ? json_answer("null") : text_failure(500, saved.error_text()));
  });
}

// The answer goes out first: once the window is gone nobody is left to receive it.
void close(service_target& target, no_arguments, const bridge_responder& respond) {
  respond(json_answer("null"));
  target.window.close();
}

void open_dialog(service_target& target, const open_dialog_options& options,
                 const bridge_responder& respond) {
  target.window.open_file_dialog(options, [respond](result<std::optional<std::string>> path) {
    if (!path) {
      respond(text_failure(422, path.error_text()));
      return;
    }
    respond(json_answer(optional_text_json(*path)));
  });
}

bridge_response sample_pack(service_target& target, no_arguments) {
  return json_answer(optional_text_json(target.sample_pack));
}

// A pack's load answers once the pack is read, away from the window's thread.
void run_command(service_target& target, const command_call& call,
                 const bridge_responder& respond) {
  target.commands.answer(call.name, *call.args, respond);
}

// In the order of the list of bridge services, services.json, which a test holds it to.
constexpr window_service services[] = {
    {"outer_position", answer<read_nothing, outer_position>},
    {"scale_factor", answer<read_nothing, scale_factor>},
    {"set_size", answer<read_size, set_size>},
    {"set_position", answer<read_position, set_position>},
    {"available_monitors", answer<read_nothing, available_monitors>},
    {"primary_monitor", answer<read_nothing, primary_monitor>},
    {"start_dragging", answer<read_nothing, start_dragging>},
    {"close", answer<read_nothing, close>},
    {"open_dialog", answer<read_open_dialog_arguments, open_dialog>},
    {"autostart_enabled", answer<read_nothing, autostart_enabled>},
    {"set_autostart", answer<read_enabled_arguments, set_autostart>},
    {"set_all_workspaces", answer<read_enabled_arguments, set_all_workspaces>},
    {"set_status_icon", answer<read_enabled_arguments, set_status_icon>},
    {"watch_moves", answer<read_enabled_arguments, watch_moves>},
    {"show_sprite", answer<read_sprite_declaration, show_sprite>},
    {"saved_record", answer<read_nothing, saved_record>},
    {"save_record", answer<read_record_arguments, save_record>},
    {"sample_pack", answer<read_nothing, sample_pack>},
    {"invoke", answer<read_command_arguments, run_command>},
};

}  // namespace

std::span<const window_service> window_service_table() { return services; }

const window_service* find_window_service(std::string_view name) {
  auto found = std::ranges::find(services, name, &window_service::name);
  return found == std::end(services) ? nullptr : &*found;
}

}  // namespace lumo::bridge
