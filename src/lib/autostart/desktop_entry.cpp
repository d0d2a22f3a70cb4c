/*
 * Builds desktop entry texts line by line, passing each value through the escaping its key needs.
 * Names and icons get the string value escapes alone; the executable and its arguments are first
 * quoted for Exec.
 */
#include "autostart/desktop_entry.hpp"

namespace lumo::autostart {
namespace {

// The Exec key's own quoting: what a desktop unquotes after reading the value.
std::string exec_quoted(std::string_view argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
    // A single `%` begins a field code in an Exec value, so "50%" is written "50%%".
    if (c == '%') quoted += '%';
  }
  quoted += '"';
  return quoted;
}

// The string value escapes that a desktop undoes first, when it reads the value.
std::string string_value(std::string_view text) {
  std::string value;
  for (char c : text) {
    switch (c) {
      case '\\':
        value += "\\\\";
        break;
      case '\n':
        // A raw line break would end the key's line, and the rest of the value would be read as a
        // line of its own.
        value += "\\n";
        break;
      case '\t':
        value += "\\t";
        break;
      case '\r':
        value += "\\r";
        break;
      default:
        value += c;
    }
  }
  return value;
}

}  // namespace

std::string quoted_exec_argument(std::string_view argument) {
  // The order mirrors the reading, last layer undone first: `$` becomes `\$` and then `\\$`, and
  // one backslash ends up as four.
  return string_value(exec_quoted(argument));
}

std::string desktop_entry_text(const autostart_entry& entry) {
  std::string text = "[Desktop Entry]\nType=Application\nName=";
  text += string_value(entry.name);
  text += "\nIcon=";
  text += string_value(entry.icon);
  text += "\nExec=";
  text += quoted_exec_argument(entry.executable);
  for (const std::string& argument : entry.arguments) {
    // This space stands outside the quotes and so separates arguments.
    text += ' ';
    text += quoted_exec_argument(argument);
  }
  text += "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
  return text;
}

std::string window_list_entry_text(std::string_view name, std::string_view executable) {
  std::string text = "[Desktop Entry]\nType=Application\nName=";
  text += string_value(name);
  text += "\nExec=";
  text += quoted_exec_argument(executable);
  text += "\nNoDisplay=true\nX-KDE-Wayland-Interfaces=org_kde_plasma_window_management\n";
  return text;
}

}  // namespace lumo::autostart
