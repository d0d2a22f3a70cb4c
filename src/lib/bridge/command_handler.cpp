/*
 * Checks a load call's name and arguments, picks one of two loaders and runs it through the
 * runner, then turns the outcome into an answer. Refusals are sent at once from the calling
 * thread; a load is answered from the runner's `done` step.
 */
#include "bridge/command_handler.hpp"

#include <memory>
#include <optional>
#include <utility>

namespace lumo::bridge {
namespace {

bridge_response load_answer(result<std::string> loaded) {
  // A loader's failure is 422, which sets it apart from the 400 of malformed arguments.
  if (!loaded) return text_failure(422, loaded.error_text());
  return json_answer(std::move(*loaded));
}

}  // namespace

void run_in_place(std::function<void()> work, std::function<void()> done) {
  work();
  done();
}

command_handler::command_handler(pack_loader load, pack_loader load_by_reference,
                                 background_runner runner)
    : load_(std::move(load)),
      load_by_reference_(std::move(load_by_reference)),
      runner_(std::move(runner)) {}

// Callable only on an rvalue, because the handler is moved out into the result and is not to be
// used afterwards.
command_handler command_handler::running_loads_with(background_runner runner) && {
  runner_ = std::move(runner);
  return std::move(*this);
}

std::variant<command_handler::load_call, bridge_response> command_handler::read_call(
    const rapidjson::Value& args) const {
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
  // `args` is known to be an object here: otherwise `path` would have stayed null and the call
  // been refused above.
  if (auto sprites = args.FindMember("sprites"); sprites != args.MemberEnd()) {
    // A handler built without load_by_reference refuses "reference" with this same text, so an
    // empty loader is never chosen.
    if (!sprites->value.IsString() || std::string_view(sprites->value.GetString()) != "reference" ||
        !load_by_reference_) {
      return text_failure(
          400, "invalid args for command load_pack_from_path: `sprites` must be \"reference\"");
    }
    loader = &load_by_reference_;
  }
  // The explicit length keeps a path whole even if it contains a null character.
  return load_call{loader, std::string(path->GetString(), path->GetStringLength())};
}

void command_handler::answer(std::string_view name, const rapidjson::Value& args,
                             std::function<void(bridge_response)> respond) const {
  if (name != load_pack_command) {
    respond(text_failure(404, "unknown command: " + std::string(name)));
    return;
  }
  auto call = read_call(args);
  if (auto* refused = std::get_if<bridge_response>(&call)) {
    respond(std::move(*refused));
    return;
  }
  // The loader is copied: the work may outlive this handler when the program quits while a
  // read hangs on a disk that never answers.
  auto loader = *std::get<load_call>(call).loader;
  // Shared by both steps, as they may run on different threads: `work` fills it and `done` empties
  // it. The runner must finish `work` first, or `done` would read an empty optional.
  auto outcome = std::make_shared<std::optional<result<std::string>>>();
  runner_(
      [outcome, loader, path = std::get<load_call>(call).path] { outcome->emplace(loader(path)); },
      [outcome, respond = std::move(respond)] { respond(load_answer(std::move(**outcome))); });
}

}  // namespace lumo::bridge
