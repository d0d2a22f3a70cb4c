#include "gtk/gtk_application.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/exit_status.hpp"
#include "autostart/user_autostart.hpp"
#include "gtk/background_worker.hpp"
#include "gtk/desktop/instance_watch.hpp"
#include "gtk/desktop/user_folders.hpp"
#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"
#include "gtk/startup_timeline.hpp"
#include "gtk/web/page_scheme.hpp"
#include "gtk/window/pet_window.hpp"
#include "gtk/window/window_icon.hpp"
#include "gtk/window_system_choice.hpp"
#include "gtk/x11/display_loss.hpp"
#include "instance/instance_claim.hpp"
#include "record/damaged_stores.hpp"
#ifdef LUMO_TEST_PROBE
#include "gtk/web/test_probe.hpp"
#endif

namespace lumo::gtk {
namespace {

// Keeps the page's storage in the profile's own XDG folders so it survives restarts.
gobject_ptr<WebKitWebContext> make_web_context(const user_folders& folders) {
  record::keep_damaged_stores_aside(folders.data / "localstorage");
  gobject_ptr<WebKitWebsiteDataManager> manager(
      webkit_website_data_manager_new("base-data-directory", folders.data.c_str(),
                                      "base-cache-directory", folders.cache.c_str(), nullptr));
  return gobject_ptr<WebKitWebContext>(
      webkit_web_context_new_with_website_data_manager(manager.get()));
}

// KWin decides whether a program may see its list of windows (which the pet needs to hide under
// a fullscreen one) as the program connects, by a desktop entry that names its executable: the
// entry is written before GDK connects, once, and again only when the executable moved. KWin
// learns of a new entry a moment later, through KDE's cache of desktop entries; the start waits
// for that, a few seconds at most, this once.
void name_to_kwin(const app::app_identity& identity) {
  const autostart::autostart_file entry = autostart::user_window_list_entry(
      g_get_user_data_dir(), {.identifier = identity.identifier,
                              .product_name = identity.product_name,
                              .package_name = identity.package_name});
  if (entry.current()) return;
  if (auto written = entry.enable(); !written) {
    std::fprintf(stderr, "Lumo Pet Player: %s\n", written.error_text().c_str());
    return;
  }
  constexpr int tries = 20;
  constexpr gulong pause_us = 200'000;
  for (int i = 0; i < tries; ++i) {
    const wayland_globals offered = ask_wayland_globals();
    if (!offered || offered->contains("org_kde_plasma_window_management")) return;
    g_usleep(pause_us);
  }
}

// A plain Wayland window cannot place itself: natively on Wayland the pet is a layer surface,
// where the compositor offers them; everywhere else it is an X11 window, through Xwayland in a
// Wayland session.
result<window_system_choice> open_window_system(const app::app_identity& identity) {
  window_system_choice choice = choose_window_system(
      g_getenv("LUMO_BACKEND"), g_getenv("WAYLAND_DISPLAY"), ask_wayland_globals);
  const bool native = choice.system == window_system::layer_shell;
  if (choice.name_to_kwin) name_to_kwin(identity);
  gdk_set_allowed_backends(native ? "wayland" : "x11");
  g_set_prgname(identity.identifier.c_str());
  g_set_application_name(identity.product_name.c_str());
  if (gtk_init_check(nullptr, nullptr)) {
    mark_startup_stage("display opened");
    if (native) {
      std::fprintf(stderr, "%s\n", window_system_note(choice, false).c_str());
    } else {
      say_when_the_display_is_lost();
    }
    return choice;
  }
  if (native)
    return fail("cannot open the Wayland display " + std::string(g_getenv("WAYLAND_DISPLAY")));
  const char* display = g_getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    return fail("cannot open the display: DISPLAY is not set");
  }
  return fail("cannot open the display " + std::string(display));
}

class gtk_application {
 public:
  gtk_application(app::app_context context, user_folders folders,
                  std::optional<instance::instance_claim> claim, bridge::command_handler commands,
                  std::shared_ptr<const sprite::sprite_store> sprites, window_system_choice system)
      : context_(std::move(context)),
        folders_(std::move(folders)),
        claim_(std::move(claim)),
        commands_(std::move(commands).running_loads_with(
            [reads = reads_](std::function<void()> work, std::function<void()> done) mutable {
              mark_startup_stage("pack asked");
              reads.run(std::move(work), [done = std::move(done)] {
                mark_startup_stage("pack read");
                done();
              });
            })),
        sprites_(std::move(sprites)),
        web_context_(make_web_context(folders_)),
        scheme_(context_.page_assets),
        system_(std::move(system)) {
    mark_startup_stage("web context made");
    scheme_.register_on(web_context_.get());
  }

  gtk_application(const gtk_application&) = delete;
  gtk_application& operator=(const gtk_application&) = delete;

  void run_until_closed() {
    g_idle_add_once([](gpointer self) { static_cast<gtk_application*>(self)->open_windows(); },
                    this);
    gtk_main();
  }

 private:
  void open_windows() {
    mark_startup_stage("main loop running");
    auto icon = default_window_icon(context_.icon);
    if (!icon) app::fail_startup("Failed to setup app: " + icon.error_text());
    gtk_window_set_default_icon(icon->get());
    window_ =
        pet_window::open(context_, folders_, web_context_.get(), commands_, *sprites_, system_);
    if (claim_) {
      watch_ = std::make_unique<instance_watch>(*claim_, [this] { window_->bring_forward(); });
    }
#ifdef LUMO_TEST_PROBE
    probe_ = std::make_unique<test_probe>(window_->view());
#endif
  }

  app::app_context context_;
  user_folders folders_;
  // Held until the application goes, and let go before the process ends.
  std::optional<instance::instance_claim> claim_;
  background_worker reads_{background_worker::threads::one_per_job};
  bridge::command_handler commands_;
  std::shared_ptr<const sprite::sprite_store> sprites_;
  gobject_ptr<WebKitWebContext> web_context_;
  page_scheme scheme_;
  window_system_choice system_;
  // Declared after the context and the scheme, so the window and the probe go first.
  std::unique_ptr<pet_window> window_;
  std::unique_ptr<instance_watch> watch_;
#ifdef LUMO_TEST_PROBE
  std::unique_ptr<test_probe> probe_;
#endif
};

}  // namespace

result<void> run_pet(app::app_context context, bridge::command_handler commands,
                     std::shared_ptr<const sprite::sprite_store> sprites) {
  user_folders folders = folders_for(context.identity, context.profile);
  // A start that finds its profile's pet running hands over to it before it opens a window.
  auto start = instance::claim_profile(folders.lock, folders.hand_over, std::chrono::seconds(5));
  switch (start.what) {
    case instance::start_outcome::kind::handed_over:
      return {};
    case instance::start_outcome::kind::busy:
      return fail(start.note);
    case instance::start_outcome::kind::unguarded:
    case instance::start_outcome::kind::first:
      if (!start.note.empty()) std::fprintf(stderr, "%s\n", start.note.c_str());
      break;
  }
  auto opened = open_window_system(context.identity);
  if (!opened) return fail(opened.error_text());
  gtk_application application(std::move(context), std::move(folders), std::move(start.claim),
                              std::move(commands), std::move(sprites), std::move(*opened));
  application.run_until_closed();
  return {};
}

}  // namespace lumo::gtk
