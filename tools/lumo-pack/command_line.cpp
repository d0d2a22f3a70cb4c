#include "command_line.hpp"

#include <algorithm>
#include <array>

namespace lumo::tools {
namespace {

struct command_form {
  std::string_view name;
  std::string_view operand;
  std::string_view output;
};

// One row per command; an empty `output` takes no -o.
constexpr std::array<command_form, 5> forms = {{
    {"check", "PACK", ""},
    {"load", "PACK", ""},
    {"build", "FOLDER", "FILE"},
    {"preview", "PACK-OR-FOLDER", "FOLDER"},
    {"new", "NAME", ""},
}};

}  // namespace

std::optional<command_line> parse_command_line(std::span<const std::string_view> words) {
  if (words.empty()) return std::nullopt;
  const auto form = std::ranges::find(forms, words.front(), &command_form::name);
  if (form == forms.end()) return std::nullopt;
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
  return text;
}

}  // namespace lumo::tools
