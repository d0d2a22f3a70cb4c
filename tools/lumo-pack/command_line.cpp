/*
 * Turns the words typed after the program's name into a command_line, or into nothing when they
 * fit no use, and writes the usage, help and version texts. The `forms` table drives both sides:
 * the parser finds a command and whether it takes -o there, and the texts print the same rows, so
 * a new row reaches both. The play form of preview has no row and is handled by name in each
 * place. Paths are only copied here, not looked up on disk.
 */
#include "command_line.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace lumo::tools {
namespace {

struct command_form {
  std::string_view name;
  std::string_view operand;
  std::string_view output;
  std::string_view summary;
};

// One row per command; an empty `output` takes no -o.
constexpr std::array<command_form, 5> forms = {{
    {"check", "PACK-OR-FOLDER", "",
     "lists every problem the player would refuse the pack for, and warnings"},
    {"load", "PACK", "", "prints the JSON text the player receives"},
    {"build", "FOLDER", "FILE", "makes a pack of a folder, when the player takes it"},
    {"preview", "PACK-OR-FOLDER", "FOLDER",
     "draws each sheet's frames, and its animation at the pack's timing"},
    {"new", "NAME", "", "makes a starter folder with a manifest and template sheets"},
}};

// preview's other use: one sheet played in a window, with an operand of its own after the path
// and no -o.
constexpr std::string_view play_command = "preview";
constexpr std::string_view play_option = "--play";
constexpr std::string_view played_operand = "STATE-OR-ACTION";
constexpr std::string_view play_summary =
    "plays a state or an action (idle unless named) in a window, as the pet does";

constexpr std::string_view help_word = "help";
constexpr std::array<std::string_view, 2> help_options = {"--help", "-h"};
constexpr std::string_view version_option = "--version";

bool asks_for_help(std::string_view word) {
  return std::ranges::find(help_options, word) != help_options.end();
}

command_line command_of(std::string_view name) {
  command_line line;
  line.command = std::string(name);
  return line;
}

}  // namespace

std::optional<command_line> parse_command_line(std::span<const std::string_view> words) {
  if (words.empty()) return std::nullopt;
  if (words.front() == help_word || asks_for_help(words.front())) {
    return command_of(help_word);
  }
  // Counts only when it stands alone: with more words after it, it goes on to the table, matches
  // no row and is refused.
  if (words.size() == 1 && words.front() == version_option) {
    return command_of("version");
  }
  const auto form = std::ranges::find(forms, words.front(), &command_form::name);
  if (form == forms.end()) return std::nullopt;
  // "lumo-pack build --help" asks about the command rather than naming a folder "--help".
  if (std::ranges::any_of(words.subspan(1), asks_for_help)) {
    return command_of(help_word);
  }
  command_line line = command_of(form->name);
  std::vector<std::string> operands;
  // A word that fits neither option branch becomes an operand, and the count below judges it.
  // `build d -o` leaves two operands and `check p -o f` three, more than either command may have,
  // so both are refused.
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "-o" && !form->output.empty() && !line.output && i + 1 < words.size()) {
      line.output = std::string(words[++i]);
    } else if (words[i] == play_option && form->name == play_command) {
      if (line.play) return std::nullopt;
      line.play = true;
    } else {
      operands.emplace_back(words[i]);
    }
  }
  // --play may stand before, between or after the operands, so the limit is known only once every
  // word has been read.
  const std::size_t most_operands = line.play ? 2 : 1;
  if (operands.empty() || operands.size() > most_operands || (line.play && line.output)) {
    return std::nullopt;
  }
  // Moving out of the first element leaves the vector's size as it was, so the test for a second
  // operand still holds.
  line.path = std::move(operands.front());
  if (operands.size() == 2) line.played = std::move(operands.back());
  return line;
}

std::string usage_text() {
  std::string text;
  for (const command_form& form : forms) {
    // Only the first row finds the text empty; later rows get seven spaces, the width of "usage:
    // ".
    text += (text.empty() ? "usage: " : "       ") + std::string("lumo-pack ") +
            std::string(form.name) + " " + std::string(form.operand);
    if (!form.output.empty()) text += " [-o " + std::string(form.output) + "]";
    text += "\n";
    if (form.name == play_command) {
      text += "       lumo-pack " + std::string(form.name) + " " + std::string(play_option) + " " +
              std::string(form.operand) + " [" + std::string(played_operand) + "]\n";
    }
  }
  text += "       lumo-pack --help | --version\n";
  return text;
}

std::string help_text() {
  std::string text = usage_text() + "\n";
  const auto line_of = [&text](std::string name, std::string_view summary) {
    // Pads to a column of 16 and would cut a longer name; the longest now, "preview --play", has
    // 14 characters.
    name.resize(16, ' ');
    text += "  " + name + std::string(summary) + "\n";
  };
  for (const command_form& form : forms) {
    line_of(std::string(form.name), form.summary);
    if (form.name == play_command) {
      line_of(std::string(form.name) + " " + std::string(play_option), play_summary);
    }
  }
  text += "\nman lumo-pack tells more; docs/pack-format.md describes packs.\n";
  return text;
}

std::string version_text() { return std::string("lumo-pack ") + LUMO_VERSION + "\n"; }

}  // namespace lumo::tools
