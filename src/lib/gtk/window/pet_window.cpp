#include "gtk/window/pet_window.hpp"

#include <chrono>
#include <cmath>
#include <utility>

#include "autostart/user_autostart.hpp"
#include "bridge/monitor_placement.hpp"
#include "bridge/navigation_policy.hpp"
#include "bridge/page_events.hpp"
#include "bridge/service_results.hpp"
#include "gtk/background_worker.hpp"
#include "gtk/startup_timeline.hpp"
#include "gtk/web/web_compositing.hpp"

namespace lumo::gtk {
namespace {

std::string label_script(const std::string& label) {
  return "window.__LUMO_WINDOW_LABEL__ = \"" + label + "\";";
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri != nullptr && bridge::navigation_allowed(uri)) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// A crashed page would leave an empty transparent window that the user can neither see
// nor close; loading the page again brings the pet back.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                               gpointer) {
  if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) webkit_web_view_reload(view);
}

WebKitWebView* make_view(WebKitWebContext* web_context, const app::app_context& context) {
  gobject_ptr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  glib_ptr<WebKitUserScript, webkit_user_script_unref> label(webkit_user_script_new(
      label_script(context.window.label).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
  webkit_user_content_manager_add_script(content.get(), label.get());
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                            "user-content-manager", content.get(), nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  choose_compositing(settings);
  webkit_settings_set_user_agent_with_application_details(settings, "LumoPetPlayer",
                                                          context.identity.version.c_str());
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  // The web view's own menu (Back, Reload, ...) has nothing for the pet, and its Reload would
  // close the panel: a right click belongs to the page alone.
  g_signal_connect(view, "context-menu",
                   G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                  WebKitHitTestResult*, gpointer) -> gboolean { return TRUE; }),
                   nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
  return view;
}

}  // namespace

pet_window::pet_window(const app::app_context& context, const user_folders& folders,
                       WebKitWebContext* web_context, bridge::command_handler commands,
                       const sprite::sprite_store& sprites, const window_system_choice& system)
    : window_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))),
      view_(make_view(web_context, context)),
      sprite_(sprites),
      router_(*this, std::move(commands),
              autostart::user_autostart_file(g_get_user_config_dir(),
                                             {.identifier = context.identity.identifier,
                                              .product_name = context.identity.product_name,
                                              .package_name = context.identity.package_name},
                                             context.profile),
              // A thread of its own: a save that hangs on the data folder's disk never holds a
              // pack's read, nor a read a save. The window waits a moment for each: on a disk
              // that answers, the copy is whole on it before the window handles anything that
              // came after the change, so a kill just after a change the user saw keeps it; on
              // one that stalls, the window goes on after that moment.
              bridge::record_keeper(user_saved_record(folders),
                                    background_worker().runner(std::chrono::milliseconds(200))),
              context.sample_pack),
      messages_(view_, context.callers, router_),
      dialog_(folders.data / "pack-links"),
      shape_(GTK_WIDGET(window_)),
      monitors_cache_([this] { return backend_->monitors(); }, g_get_monotonic_time),
      status_(context.identity.identifier, context.identity.product_name, context.icon,
              {.set_pet_hidden = [this](bool hidden) { set_hidden_by_user(hidden); },
               .open_settings = [this] { bring_forward(); },
               .toggle_panel = [this] { toggle_panel(); },
               .quit = [this] { close(); }}),
      window_reference_(share(window_)),
      view_reference_(sink(view_)),
      backend_(make_window_backend(system, window_,
                                   {.moved = [this] { moved(); },
                                    .monitors_changed = [this] { monitors_changed(); },
                                    .covered = [this](bool covered) { set_covered(covered); }})) {
  // The web view copies its pixels, transparent ones too, over whatever lies beneath it, so
  // the character is drawn over the page, leaving out what the page says covers it. Pointer
  // input goes through to the page.
  GtkWidget* layers = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(layers), GTK_WIDGET(view_));
  gtk_overlay_add_overlay(GTK_OVERLAY(layers), sprite_.widget());
  gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(layers), sprite_.widget(), TRUE);
  gtk_container_add(GTK_CONTAINER(window_), layers);
#ifdef LUMO_TEST_PROBE
  if (g_getenv("LUMO_PROBE_FREEZE_SPRITE") != nullptr) sprite_.freeze();
#endif
  apply_config(context.window);
  mapped_ = connect_signal(window_, "map-event", G_CALLBACK(on_map), this);
  destroyed_ = connect_signal(window_, "destroy", G_CALLBACK(on_destroy), this);
}

std::unique_ptr<pet_window> pet_window::open(const app::app_context& context,
                                             const user_folders& folders,
                                             WebKitWebContext* web_context,
                                             bridge::command_handler commands,
                                             const sprite::sprite_store& sprites,
                                             const window_system_choice& system) {
  std::unique_ptr<pet_window> window(
      new pet_window(context, folders, web_context, std::move(commands), sprites, system));
  mark_startup_stage("window made");
  webkit_web_view_load_uri(window->view_, context.start_url.c_str());
  mark_startup_stage("page load started");
  if (context.window.visible) gtk_widget_show_all(GTK_WIDGET(window->window_));
  window->backend_->start();
  return window;
}

void pet_window::apply_config(const app::window_config& config) {
  gtk_window_set_title(window_, config.title.c_str());
  gtk_window_set_role(window_, config.label.c_str());
  gtk_window_set_decorated(window_, config.decorations);
  gtk_window_set_default_size(window_, config.width, config.height);
  if (config.user_resizable) {
    gtk_window_set_resizable(window_, TRUE);
  } else {
    // A fixed-size GTK window can grow under program control but never shrink; pinning
    // it with equal minimum and maximum sizes keeps it out of the user's hands instead.
    pin_size(config.width, config.height);
  }
  if (config.transparent) {
    GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window_));
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) {
      gtk_widget_set_visual(GTK_WIDGET(window_), visual);
    }
    gtk_widget_set_app_paintable(GTK_WIDGET(window_), TRUE);
    GdkRGBA clear = {0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
  }
  backend_->prepare(config);
}

void pet_window::pin_size(int width, int height) {
  GdkGeometry hints{};
  hints.min_width = hints.max_width = width;
  hints.min_height = hints.max_height = height;
  gtk_window_set_geometry_hints(window_, nullptr, &hints,
                                static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
}

// A window that stands somewhere else shortly after the monitors changed is checked against the
// monitors that remain.
void pet_window::moved() {
  if (g_get_monotonic_time() - monitors_changed_at_ < monitor_change_settle_us) {
    keep_on_a_monitor();
  }
  report_position();
}

void pet_window::report_position() {
  if (!moves_watched_) return;
  bridge::physical_position now = backend_->position();
  if (reported_position_ && reported_position_->x == now.x && reported_position_->y == now.y) {
    return;
  }
  reported_position_ = now;
  bridge::page_call moved = bridge::moved_event_call(now);
  call_page_function(view_, moved.body, moved.arguments);
}

void pet_window::set_covered(bool covered) {
  covered_ = covered;
  show_or_hide();
}

void pet_window::set_hidden_by_user(bool hidden) {
  hidden_by_user_ = hidden;
  status_.pet_hidden(hidden);
  show_or_hide();
}

// Hidden, for either reason, the pet costs next to nothing: its frames stop and the page's walks
// wait.
void pet_window::show_or_hide() {
  const bool covered = covered_ || hidden_by_user_;
  if (covered == hidden_) return;
  if (!(covered ? backend_->hide() : backend_->show())) return;
  hidden_ = covered;
  sprite_.set_unseen(covered);
  run_page_script(view_, bridge::hidden_event_script(covered));
}

void pet_window::bring_forward() {
  set_hidden_by_user(false);
  keep_on_a_monitor();
  backend_->focus_when_allowed();
  run_page_script(view_, bridge::open_panel_script());
}

void pet_window::toggle_panel() {
  if (hidden_by_user_) {
    bring_forward();
    return;
  }
  keep_on_a_monitor();
  // A window that may not have the keyboard has its panel closed: the toggle opens it, and the
  // panel wants the keyboard as it has when opened from the settings item. Closing it leaves
  // the focus where it is.
  if (!keyboard_allowed_) backend_->focus_when_allowed();
  run_page_script(view_, bridge::toggle_panel_script());
}

// A pet left on a monitor that was removed would be out of the user's reach. The window manager
// may still move the window after the change (openbox leaves a strip of it on the monitor that
// remains), so for a moment every move is checked too.
void pet_window::monitors_changed() {
  monitors_cache_.forget();
  monitors_changed_at_ = g_get_monotonic_time();
  keep_on_a_monitor();
}

// Moves a window whose centre lies on no monitor to just inside the nearest one.
void pet_window::keep_on_a_monitor() {
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  int width = 0;
  int height = 0;
  gtk_window_get_size(window_, &width, &height);
  auto placed = bridge::place_on_a_monitor(backend_->position(), {width * scale, height * scale},
                                           backend_->monitors());
  if (placed) backend_->move(placed->x / scale, placed->y / scale);
}

// Openbox and xfwm4 give the frame of a window mapped again the whole window as its input shape:
// it is set again at every map.
gboolean pet_window::on_map(GtkWidget*, GdkEvent*, gpointer self) {
  auto* pet = static_cast<pet_window*>(self);
  mark_startup_stage("window mapped");
  pet->shape_.cut_again();
  return FALSE;
}

void pet_window::on_destroy(GtkWidget*, gpointer) { gtk_main_quit(); }

bridge::physical_position pet_window::outer_position() { return backend_->position(); }

double pet_window::scale_factor() { return gtk_widget_get_scale_factor(GTK_WIDGET(window_)); }

void pet_window::set_size(double width, double height) {
  int logical_width = static_cast<int>(std::lround(width));
  int logical_height = static_cast<int>(std::lround(height));
  pin_size(logical_width, logical_height);
  backend_->before_resize(logical_width, logical_height);
  gtk_window_resize(window_, logical_width, logical_height);
}

void pet_window::set_position(double x, double y) {
  backend_->move(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

std::vector<bridge::monitor_info> pet_window::available_monitors() { return monitors_cache_.get(); }

std::optional<bridge::monitor_info> pet_window::primary_monitor() {
  return backend_->primary_monitor();
}

void pet_window::set_status_icon(bool enabled) { status_.set_enabled(enabled); }

void pet_window::watch_moves(bool enabled) {
  moves_watched_ = enabled;
  // The first move after a new request is told even where the window stands where it last did.
  reported_position_.reset();
}

void pet_window::set_all_workspaces(bool enabled) { backend_->set_all_workspaces(enabled); }

void pet_window::start_dragging() { backend_->drag(GTK_WIDGET(view_)); }

void pet_window::close() {
  // Closing from inside the page call would tear the web view down under its own request.
  g_idle_add_once([](gpointer window) { gtk_window_close(GTK_WINDOW(window)); }, window_);
}

void pet_window::open_file_dialog(const bridge::open_dialog_options& options,
                                  bridge::dialog_answer answer) {
  dialog_.open(window_, options, std::move(answer));
}

result<void> pet_window::show_sprite(const bridge::sprite_declaration& declaration) {
  auto shown = sprite_.show(declaration);
  if (!shown) return shown;
  shape_.follow(declaration, sprite_.shown_sheet());
  keyboard_allowed_ = !declaration.pointer_on_character;
  backend_->allow_keyboard(keyboard_allowed_);
  return shown;
}

}  // namespace lumo::gtk
