/*
 * Checks how the program picks between a native Wayland layer surface and X11, and the line it
 * prints about that choice. The choice is made from the requested back end, the Wayland display
 * name and a callback that lists the compositor's globals, so the cases need no running
 * compositor. Each case compares the chosen system, the reason for not using Wayland, the KWin
 * flag and how often the callback ran. The note is tested apart from the choice, from results
 * written by hand.
 */
#include "gtk/window_system_choice.hpp"

#include <gtest/gtest.h>

namespace lumo::gtk {
namespace {

TEST(window_system_choice, runs_natively_only_where_the_compositor_offers_the_layer_shell) {
  const std::set<std::string> wlroots = {"wl_compositor", "wl_seat", "zwlr_layer_shell_v1",
                                         "zwlr_foreign_toplevel_manager_v1"};
  // Differs from the wlroots set by the Plasma shell global; the case that offers it and runs
  // natively is the one that expects name_to_kwin.
  const std::set<std::string> kwin = {"wl_compositor", "wl_seat", "zwlr_layer_shell_v1",
                                      "org_kde_plasma_shell"};
  const std::set<std::string> mutter = {"wl_compositor", "wl_seat", "xdg_wm_base"};
  struct choice_case {
    const char* name;
    // Null means no request was made; an empty text counts the same.
    const char* requested;
    const char* wayland_display;
    // Holds no value when the display does not answer, which is not the same as a compositor that
    // answers without a layer shell: the two give different reasons.
    wayland_globals globals;
    window_system system;
    // Stays empty outside a Wayland session, where X11 needs no explaining.
    std::string why;
    bool name_to_kwin = false;
  };
  const choice_case cases[] = {
      {"an X11 session", nullptr, nullptr, wlroots, window_system::x11, ""},
      {"an empty Wayland display", nullptr, "", wlroots, window_system::x11, ""},
      {"sway", nullptr, "wayland-1", wlroots, window_system::layer_shell, ""},
      {"KWin", nullptr, "wayland-0", kwin, window_system::layer_shell, "", true},
      {"KWin asked for X11", "x11", "wayland-0", kwin, window_system::x11,
       "LUMO_BACKEND=x11 asks for it"},
      {"GNOME", nullptr, "wayland-0", mutter, window_system::x11,
       "the compositor offers no layer shell"},
      {"a display that does not answer", nullptr, "wayland-9", std::nullopt, window_system::x11,
       "the Wayland display wayland-9 does not answer"},
      {"X11 asked for", "x11", "wayland-1", wlroots, window_system::x11,
       "LUMO_BACKEND=x11 asks for it"},
      {"an empty request", "", "wayland-1", wlroots, window_system::layer_shell, ""},
  };
  for (const choice_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counts the callback's runs, since the right choice alone would not show a needless or
    // repeated question to the compositor.
    int asked = 0;
    const window_system_choice choice = choose_window_system(c.requested, c.wayland_display, [&] {
      ++asked;
      return c.globals;
    });
    EXPECT_EQ(choice.system, c.system);
    EXPECT_EQ(choice.why_not_wayland, c.why);
    EXPECT_EQ(choice.name_to_kwin, c.name_to_kwin);
    // The compositor is asked only in a Wayland session, and only when the user left the choice.
    const bool wayland_session = c.wayland_display != nullptr && *c.wayland_display != '\0';
    const bool x11_asked = c.requested != nullptr && std::string(c.requested) == "x11";
    EXPECT_EQ(asked, wayland_session && !x11_asked ? 1 : 0);
  }
}

TEST(window_system_choice, names_the_back_end_and_why_in_one_line_only_in_a_wayland_session) {
  EXPECT_EQ(window_system_note({window_system::x11, ""}, false), "");
  EXPECT_EQ(window_system_note({window_system::layer_shell, ""}, false),
            "Lumo Pet Player: running natively on Wayland, as a layer surface above every window");
  // The flag says that the program runs through Xwayland; without it, an X11 choice gives an empty
  // note, as above.
  const std::string through =
      window_system_note({window_system::x11, "the compositor offers no layer shell"}, true);
  // Searching backwards from position 0 can match only at the start, so this pins the opening and
  // leaves the advice after the colon free to change.
  EXPECT_EQ(through.rfind("Lumo Pet Player: running through Xwayland (the compositor offers no "
                          "layer shell): ",
                          0),
            0u)
      << through;
  EXPECT_EQ(through.find('\n'), std::string::npos);
  // Xwayland known by its monitor names alone still says so, without a reason.
  EXPECT_EQ(window_system_note({window_system::x11, ""}, true)
                .rfind("Lumo Pet Player: running through Xwayland: ", 0),
            0u);
}

}  // namespace
}  // namespace lumo::gtk
