#include "bridge/command_handler.hpp"

#include <utility>

namespace lumo::bridge {

command_handler::command_handler(pack_loader load, pack_loader load_by_reference)
    : load_(std::move(load)), load_by_reference_(std::move(load_by_reference)) {}

std::optional<bridge_response> command_handler::handle(std::string_view name,
                                                       const rapidjson::Value& args) const {
  if (name != load_pack_command) return std::nullopt;
  const rapidjson::Value* path = nullptr;
  if (args.IsObject()) {
    auto member = args.FindMember("path");
    if (member != args.MemberEnd()) path = &member->value;
  }
  if (path == nullptr) {
    return text_failure(400, "invalid args for command load_pack_from_path: missing `path`");
  }
  if (!path->IsString()) {
    return text_failure(400,
                        "invalid args for command load_pack_from_path: `path` must be a string");
  }
  const pack_loader* loader = &load_;
  if (auto sprites = args.FindMember("sprites"); sprites != args.MemberEnd()) {
    if (!sprites->value.IsString() || std::string_view(sprites->value.GetString()) != "reference" ||
        !load_by_reference_) {
      return text_failure(
          400, "invalid args for command load_pack_from_path: `sprites` must be \"reference\"");
    }
    loader = &load_by_reference_;
  }
  auto loaded = (*loader)(std::string(path->GetString(), path->GetStringLength()));
  if (!loaded) return text_failure(422, loaded.error_text());
  return json_answer(std::move(*loaded));
}

}  // namespace lumo::bridge
