#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "bridge/background_runner.hpp"
#include "bridge/bridge_message.hpp"
#include "result.hpp"

namespace lumo::bridge {

// Loads the pack at a path and gives its JSON text or the loader's error text. Loaders are called
// away from the main thread, one at a time.
using pack_loader = std::function<result<std::string>(const std::string& path)>;

inline constexpr std::string_view load_pack_command = "load_pack_from_path";

// The host's own command: it takes the one name it answers and declines every other. A call
// whose arguments carry `sprites: "reference"` is answered by `load_by_reference` instead, which
// writes each sprite as a short reference to a PNG file the host keeps.
class command_handler {
 public:
  explicit command_handler(pack_loader load, pack_loader load_by_reference = {},
                           background_runner runner = run_in_place);

  // Answers any call through `respond`: a refused call or an unknown name at once, a load once
  // the pack is read through the runner, so a slow disk never holds the caller's thread.
  void answer(std::string_view name, const rapidjson::Value& args,
              std::function<void(bridge_response)> respond) const;

  // The same handler with loads run by `runner`.
  command_handler running_loads_with(background_runner runner) &&;

 private:
  // The loader and path of a valid call, or the answer that refuses it.
  struct load_call {
    const pack_loader* loader = nullptr;
    std::string path;
  };
  std::variant<load_call, bridge_response> read_call(const rapidjson::Value& args) const;

  pack_loader load_;
  pack_loader load_by_reference_;
  background_runner runner_;
};

}  // namespace lumo::bridge
