#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "bridge/window_services.hpp"
#include "gtk/background_worker.hpp"
#include "gtk/drawing/ready_time_timer.hpp"
#include "gtk/drawing/sheet_frames.hpp"
#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"
#include "result.hpp"
#include "sprite/sprite_store.hpp"
#include "sprite/sprite_timeline.hpp"

namespace lumo::gtk {

// Draws the character over the page: the sheet the page declares, stepped frame by frame on a
// timer, so the web view stays idle while the pet only plays its animation. What the page
// declares as covering the character (its panel, an open list) is left out, so those stay on
// top. The page stays the owner of what is shown; this layer only follows its declarations.
class sprite_layer {
 public:
  explicit sprite_layer(const sprite::sprite_store& sprites);

  sprite_layer(const sprite_layer&) = delete;
  sprite_layer& operator=(const sprite_layer&) = delete;

  GtkWidget* widget() const { return area_; }

  // Shows what the page declares from now on; an unknown sprite or one that cannot be decoded
  // fails and changes nothing.
  result<void> show(const bridge::sprite_declaration& declaration);

  // Keeps the frame shown now and stops stepping, so the cost of a still pet can be measured.
  void freeze();

  // Stops stepping while nobody can see the window, and takes up the cycle where the clock
  // stands when it is seen again.
  void set_unseen(bool unseen);

  // The frames of the sheet on show; none while nothing is drawn.
  std::shared_ptr<const sheet_frames> shown_sheet() const { return shown_; }

 private:
  using sheet_key = std::pair<std::string, bool>;

  result<std::shared_ptr<const sheet_frames>> frames_for(const std::string& reference,
                                                         bool sleeping_shadow);
  bool forget_replaced_sheets(int box_side);
  void bake_ahead();
  void step();
  void schedule_next_step();
  void invalidate_shown_area();
  static gboolean on_draw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static void on_scale_changed(GObject* widget, GParamSpec*, gpointer self);

  const sprite::sprite_store& sprites_;
  GtkWidget* area_;
  // The layer's own reference: the overlay it is shown in may let the area go first.
  gobject_ptr<GtkWidget> area_reference_;
  ready_time_timer timer_;
  sprite::sprite_timeline timeline_;
  std::optional<bridge::sprite_declaration> declared_;
  std::shared_ptr<const sheet_frames> shown_;
  int shown_frame_ = 0;
  bool frozen_ = false;
  bool unseen_ = false;
  std::map<sheet_key, std::shared_ptr<const sheet_frames>> sheets_;
  std::uint64_t sheets_generation_ = 0;
  int sheets_scale_ = 1;
  int sheets_box_side_ = bridge::natural_box_side;
  background_worker bakes_;
  // Lets a bake that finishes after the layer is gone see so.
  std::shared_ptr<sprite_layer*> self_ = std::make_shared<sprite_layer*>(this);
  signal_connection drawn_;
  signal_connection rescaled_;
};

}  // namespace lumo::gtk
