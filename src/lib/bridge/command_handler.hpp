#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/bridge_message.hpp"
#include "result.hpp"

namespace lumo::bridge {

// Loads the pack at a path and gives its JSON text or the loader's error text.
using pack_loader = std::function<result<std::string>(const std::string& path)>;

inline constexpr std::string_view load_pack_command = "load_pack_from_path";

// The host's own command: it takes the one name it answers and declines every other. A call
// whose arguments carry `sprites: "reference"` is answered by `load_by_reference` instead, which
// writes each sprite as a short reference to a PNG file the host keeps.
class command_handler {
 public:
  explicit command_handler(pack_loader load, pack_loader load_by_reference = {});

  // Answers a call of load_pack_from_path at once, on the calling thread; gives nothing
  // for any other name so the caller can report an unknown command.
  std::optional<bridge_response> handle(std::string_view name, const rapidjson::Value& args) const;

 private:
  pack_loader load_;
  pack_loader load_by_reference_;
};

}  // namespace lumo::bridge
