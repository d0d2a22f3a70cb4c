#include "command_line.hpp"

#include <algorithm>
#include <array>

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

constexpr std::string_view help_word = "help";
constexpr std::array<std::string_view, 2> help_options = {"--help", "-h"};
constexpr std::string_view version_option = "--version";

bool asks_for_help(std::string_view word) {
  return std::ranges::find(help_options, word) != help_options.end();
}

}  // namespace

std::optional<command_line> parse_command_line(std::span<const std::string_view> words) {
  if (words.empty()) return std::nullopt;
  if (words.front() == help_word || asks_for_help(words.front())) {
    return command_line{std::string(help_word), {}, std::nullopt};
  }
  if (words.size() == 1 && words.front() == version_option) {
    return command_line{"version", {}, std::nullopt};
  }
  const auto form = std::ranges::find(forms, words.front(), &command_form::name);
  if (form == forms.end()) return std::nullopt;
  // "lumo-pack build --help" asks about the command rather than naming a folder "--help".
  if (std::ranges::any_of(words.subspan(1), asks_for_help)) {
    return command_line{std::string(help_word), {}, std::nullopt};
  }
  command_line line{std::string(form->name), {}, std::nullopt};
  bool has_path = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "-o" && !form->output.empty() && !line.output && i + 1 < words.size()) {
      line.output = std::string(words[++i]);
    } else if (!has_path) {
      line.path = std::string(words[i]);
      has_path = true;
    } else {
      return std::nullopt;
    }
  }
  if (!has_path) return std::nullopt;
  return line;
}

std::string usage_text() {
  std::string text;
  for (const command_form& form : forms) {
    text += (text.empty() ? "usage: " : "       ") + std::string("lumo-pack ") +
            std::string(form.name) + " " + std::string(form.operand);
    if (!form.output.empty()) text += " [-o " + std::string(form.output) + "]";
    text += "\n";
  }
  text += "       lumo-pack --help | --version\n";
  return text;
}

std::string help_text() {
  std::string text = usage_text() + "\n";
  for (const command_form& form : forms) {
    std::string name(form.name);
    name.resize(9, ' ');
    text += "  " + name + std::string(form.summary) + "\n";
  }
  text += "\nman lumo-pack tells more; docs/pack-format.md describes packs.\n";
  return text;
}

std::string version_text() { return std::string("lumo-pack ") + LUMO_VERSION + "\n"; }

}  // namespace lumo::tools
