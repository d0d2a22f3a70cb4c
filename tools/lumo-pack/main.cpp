/*
 * Runs one command and turns its outcome into the exit status. main parses the words and prints
 * the usage on standard error when they fit no use; otherwise run picks the command by name and
 * its result is the status. Commands that report as they work are handed std::cout, while load
 * writes its JSON with C stdio.
 */
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "building/build_command.hpp"
#include "check/check_command.hpp"
#include "command_line.hpp"
#include "exit_status.hpp"
#include "pack/load_pack_json.hpp"
#include "pack/pack_rules.hpp"
#include "play/play_command.hpp"
#include "preview/preview_command.hpp"
#include "starter/new_command.hpp"

#ifdef LUMO_PLAY_WINDOW
#include "play/play_window.hpp"
#endif

namespace {

using namespace lumo::tools;

int run_load(const std::string& path) {
  const auto json = lumo::pack::load_pack_json(path);
  if (!json) {
    std::cerr << json.error_text() << '\n';
    return refused;
  }
  // Large answers go out in one write, exactly as the host would hand them to the page.
  std::fwrite(json->data(), 1, json->size(), stdout);
  return std::fflush(stdout) == 0 ? success : refused;
}

// Flushes before testing the stream, so that a write failing only when the buffer is emptied still
// gives 1.
int print_on_standard_output(const std::string& text) {
  std::cout << text << std::flush;
  return std::cout ? success : refused;
}

// The window is built only beside the host, which brings GTK into the build.
int run_play_command(const command_line& line) {
#ifdef LUMO_PLAY_WINDOW
  // The display comes first: GTK must be initialised before play_in_window makes a widget, and
  // without a display the pack is not even read.
  if (!open_play_display()) {
    std::cerr << no_display_text() << '\n';
    return refused;
  }
  const std::string played = line.played.value_or(std::string(lumo::pack::sprite_states[0].name));
  return run_play(line.path, played, std::cout, play_in_window);
#else
  (void)line;
  std::cerr << play_unavailable_text() << '\n';
  return refused;
#endif
}

// The last line takes whatever is left as "new", so a command added to the parser's table needs a
// line of its own here.
int run(const command_line& line) {
  if (line.command == "help") return print_on_standard_output(help_text());
  if (line.command == "version") return print_on_standard_output(version_text());
  if (line.command == "load") return run_load(line.path);
  if (line.command == "check") return run_check(line.path, std::cout);
  if (line.command == "build") return run_build(line.path, line.output, std::cout);
  if (line.command == "preview" && line.play) return run_play_command(line);
  if (line.command == "preview") return run_preview(line.path, line.output, std::cout);
  return run_new(line.path, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argv + 1, argv + argc);
  const auto line = parse_command_line(words);
  if (!line) {
    std::cerr << usage_text();
    return usage_error;
  }
  return run(*line);
}
