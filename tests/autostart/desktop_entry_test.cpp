/*
 * Pins the text of the desktop entries: how one Exec argument is quoted, then how whole entries
 * for autostart and for KWin's window list are put together around it. It is text in and text out,
 * with no file touched.
 */
#include "autostart/desktop_entry.hpp"

#include <gtest/gtest.h>

namespace lumo::autostart {
namespace {

// Two layers of escaping meet here. Exec quoting puts a backslash before a double quote, dollar,
// backquote or backslash, and the file's own string escape then doubles that backslash. So `$HOME`
// is written `\\$HOME`, and the one backslash in `/x\y` becomes two, then four. A percent sign is
// doubled instead, as a single one starts a field code.
TEST(desktop_entry, quotes_every_exec_argument_as_the_desktop_entry_format_wants) {
  struct quoting_case {
    const char* name;
    const char* path;
    const char* written;
  };
  // In the line break case the path holds real control characters while the raw string expects a
  // backslash and a letter, with one backslash: just the string escape applies to them.
  const quoting_case cases[] = {
      {"plain path", "/usr/bin/lumo-pet-player", R"("/usr/bin/lumo-pet-player")"},
      {"space", "/opt/My Apps/lumo", R"("/opt/My Apps/lumo")"},
      {"reserved characters that need only the quotes", "/a/'b'<c>|&;*?#()~/lumo",
       R"("/a/'b'<c>|&;*?#()~/lumo")"},
      {"double quote", R"(/home/a"b/lumo)", R"("/home/a\\"b/lumo")"},
      {"dollar and backquote", "/x/$HOME/`id`/lumo", R"("/x/\\$HOME/\\`id\\`/lumo")"},
      {"backslash: four in the file", R"(/x\y/lumo)", R"("/x\\\\y/lumo")"},
      {"percent is not a field code", "/x/100%/lumo", R"("/x/100%%/lumo")"},
      {"line break and tab spelt out", "/x/a\nb\tc/lumo", R"("/x/a\nb\tc/lumo")"},
      {"non-ASCII kept as UTF-8", "/home/使用者/lumo", R"("/home/使用者/lumo")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quoted_exec_argument(c.path), c.written) << c.name;
  }
}

TEST(desktop_entry, starts_the_given_executable_under_the_application_name_and_icon) {
  EXPECT_EQ(desktop_entry_text({.name = "Lumo Pet Player",
                                .icon = "app.lumo.PetPlayer",
                                .executable = "/opt/lumo pet/lumo-pet-player"}),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Lumo Pet Player\n"
            "Icon=app.lumo.PetPlayer\n"
            "Exec=\"/opt/lumo pet/lumo-pet-player\"\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n");
}

TEST(desktop_entry, passes_each_argument_quoted_after_the_executable) {
  const std::string text = desktop_entry_text({.name = "Lumo Pet Player",
                                               .icon = "app.lumo.PetPlayer",
                                               .executable = "/usr/bin/lumo-pet-player",
                                               .arguments = {"--profile", "work_2"}});
  // The line breaks at both ends pin the whole line, so nothing may follow the last argument.
  EXPECT_NE(text.find("\nExec=\"/usr/bin/lumo-pet-player\" \"--profile\" \"work_2\"\n"),
            std::string::npos)
      << text;
}

TEST(desktop_entry, names_the_program_to_kwin_by_its_full_path_and_hides_from_menus) {
  EXPECT_EQ(window_list_entry_text("Lumo Pet Player", "/opt/My Apps/lumo-pet-player"),
            "[Desktop Entry]\nType=Application\nName=Lumo Pet Player\n"
            "Exec=\"/opt/My Apps/lumo-pet-player\"\nNoDisplay=true\n"
            "X-KDE-Wayland-Interfaces=org_kde_plasma_window_management\n");
}

}  // namespace
}  // namespace lumo::autostart
