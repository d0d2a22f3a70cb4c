#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "app/app_context.hpp"
#include "bridge/bridge_router.hpp"
#include "bridge/command_handler.hpp"
#include "bridge/monitor_cache.hpp"
#include "bridge/window_services.hpp"
#include "gtk/desktop/status_icon.hpp"
#include "gtk/desktop/user_folders.hpp"
#include "gtk/drawing/sprite_layer.hpp"
#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"
#include "gtk/web/script_message_channel.hpp"
#include "gtk/window/file_dialog.hpp"
#include "gtk/window/window_backend.hpp"
#include "gtk/window/window_shape.hpp"
#include "sprite/sprite_store.hpp"

namespace lumo::gtk {

// The pet window: an undecorated, transparent, always-on-top toplevel holding the page's
// web view, and the window services the page may call on it.
class pet_window final : public bridge::window_services {
 public:
  // Creates and shows the window and starts loading the page into it.
  static std::unique_ptr<pet_window> open(const app::app_context& context,
                                          const user_folders& folders,
                                          WebKitWebContext* web_context,
                                          bridge::command_handler commands,
                                          const sprite::sprite_store& sprites,
                                          const window_system_choice& system);

  pet_window(const pet_window&) = delete;
  pet_window& operator=(const pet_window&) = delete;

  WebKitWebView* view() const { return view_; }

  // Brings the pet where the user sees it, as a second start asks: onto a monitor, raised, with
  // its panel open.
  void bring_forward();

  // The status icon's click: a hidden pet comes back with its panel open; a shown one has its
  // panel opened, as by the settings, or closed when open.
  void toggle_panel();

  bridge::physical_position outer_position() override;
  double scale_factor() override;
  void set_size(double width, double height) override;
  void set_position(double x, double y) override;
  std::vector<bridge::monitor_info> available_monitors() override;
  std::optional<bridge::monitor_info> primary_monitor() override;
  void start_dragging() override;
  void set_all_workspaces(bool enabled) override;
  void set_status_icon(bool enabled) override;
  void watch_moves(bool enabled) override;
  void close() override;
  void open_file_dialog(const bridge::open_dialog_options& options,
                        bridge::dialog_answer answer) override;
  result<void> show_sprite(const bridge::sprite_declaration& declaration) override;

 private:
  pet_window(const app::app_context& context, const user_folders& folders,
             WebKitWebContext* web_context, bridge::command_handler commands,
             const sprite::sprite_store& sprites, const window_system_choice& system);

  void apply_config(const app::window_config& config);
  void pin_size(int width, int height);
  void moved();
  void report_position();
  void set_covered(bool covered);
  void set_hidden_by_user(bool hidden);
  void show_or_hide();
  void monitors_changed();
  void keep_on_a_monitor();
  static gboolean on_map(GtkWidget* widget, GdkEvent* event, gpointer self);
  static void on_destroy(GtkWidget* widget, gpointer self);

  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  sprite_layer sprite_;
  bridge::bridge_router router_;
  script_message_channel messages_;
  file_dialog dialog_;
  window_shape shape_;
  bridge::monitor_cache monitors_cache_;
  status_icon status_;
  // Why the window is hidden: a fullscreen window covers its monitor, or the user hid it from
  // the status icon. Either keeps it hidden.
  bool covered_ = false;
  bool hidden_by_user_ = false;
  // What the window was last told of the keyboard: it may have it only while its panel is open
  // (or no character shows).
  bool keyboard_allowed_ = true;
  bool hidden_ = false;
  // When the monitors last changed, by GLib's monotonic clock; moves for a while after are
  // checked against the monitors that remain.
  gint64 monitors_changed_at_ = 0;
  static constexpr gint64 monitor_change_settle_us = 2'000'000;
  std::optional<bridge::physical_position> reported_position_;
  // Whether the page asked to hear of moves.
  bool moves_watched_ = false;
  // This object's own references: a drag poll or a page answer may still reach the window and
  // the view after GTK has destroyed them, before this object goes.
  gobject_ptr<GtkWindow> window_reference_;
  gobject_ptr<WebKitWebView> view_reference_;
  // After the references: it lets go of the window's signals while the window is still there.
  std::unique_ptr<window_backend> backend_;
  signal_connection mapped_;
  signal_connection destroyed_;
};

}  // namespace lumo::gtk
