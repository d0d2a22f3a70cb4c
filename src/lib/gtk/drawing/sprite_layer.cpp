#include "gtk/drawing/sprite_layer.hpp"

#include <cmath>

#include "gtk/cairo_ownership.hpp"
#include "gtk/startup_timeline.hpp"

namespace lumo::gtk {
namespace {

const sprite::shadow_style& shadow_of(bool sleeping) {
  return sleeping ? sprite::sleeping_shadow : sprite::normal_shadow;
}

cairo_rectangle_int_t outer_pixels(double x, double y, double width, double height) {
  const int left = static_cast<int>(std::floor(x));
  const int top = static_cast<int>(std::floor(y));
  return {left, top, static_cast<int>(std::ceil(x + width)) - left,
          static_cast<int>(std::ceil(y + height)) - top};
}

// The frame's canvas less every rectangle the page keeps on top. The layer paints and
// invalidates only there: WebKit's composited view does not paint its part of an area the
// layer invalidates, so a frame step that invalidated the panel's rows left them unpainted.
owned_region visible_region(const bridge::sprite_declaration& shown, const sheet_frames& frames) {
  const double margin = frames.shadow_margin();
  const double side = frames.box_side() + 2.0 * margin;
  cairo_rectangle_int_t canvas = outer_pixels(shown.x - margin, shown.y - margin, side, side);
  owned_region visible(cairo_region_create_rectangle(&canvas));
  for (const bridge::page_rectangle& cover : shown.covers) {
    cairo_rectangle_int_t covered = outer_pixels(cover.x, cover.y, cover.width, cover.height);
    cairo_region_subtract_rectangle(visible.get(), &covered);
  }
  return visible;
}

void clip_to(cairo_t* cr, const cairo_region_t* region) {
  for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
    cairo_rectangle_int_t part;
    cairo_region_get_rectangle(region, i, &part);
    cairo_rectangle(cr, part.x, part.y, part.width, part.height);
  }
  cairo_clip(cr);
}

}  // namespace

sprite_layer::sprite_layer(const sprite::sprite_store& sprites)
    : sprites_(sprites),
      area_(gtk_drawing_area_new()),
      area_reference_(sink(area_)),
      timer_([this] { step(); }) {
  // Without a window of its own it takes no pointer input, which all belongs to the page.
  gtk_widget_set_has_window(area_, FALSE);
  drawn_ = connect_signal(area_, "draw", G_CALLBACK(on_draw), this);
  rescaled_ = connect_signal(area_, "notify::scale-factor", G_CALLBACK(on_scale_changed), this);
}

result<void> sprite_layer::show(const bridge::sprite_declaration& declaration) {
  std::shared_ptr<const sheet_frames> frames;
  if (declaration.sprite) {
    mark_startup_stage("sheet asked");
    const bool replaced = forget_replaced_sheets(declaration.box_side);
    auto baked = frames_for(*declaration.sprite, declaration.sleeping_shadow);
    if (!baked) return std::move(baked).take_error();
    mark_startup_stage("sheet baked");
    frames = std::move(*baked);
    if (replaced) bake_ahead();
  } else {
    sheets_.clear();
  }
  invalidate_shown_area();
  declared_ = declaration;
  shown_ = std::move(frames);
  timeline_.declare({declaration.duration_ms, declaration.once, declaration.key},
                    g_get_monotonic_time());
  shown_frame_ = timeline_.frame_at(g_get_monotonic_time());
  invalidate_shown_area();
  schedule_next_step();
  return {};
}

void sprite_layer::freeze() {
  frozen_ = true;
  timer_.cancel();
}

void sprite_layer::set_unseen(bool unseen) {
  unseen_ = unseen;
  if (unseen_ || frozen_) {
    timer_.cancel();
    return;
  }
  step();
}

result<std::shared_ptr<const sheet_frames>> sprite_layer::frames_for(const std::string& reference,
                                                                     bool sleeping_shadow) {
  std::shared_ptr<const pack::entry_bytes> png = sprites_.find(reference);
  if (png == nullptr) return fail("unknown sprite: " + reference);
  sheet_key key{reference, sleeping_shadow};
  if (auto held = sheets_.find(key); held != sheets_.end()) return held->second;
  auto baked =
      sheet_frames::bake(*png, shadow_of(sleeping_shadow), sheets_box_side_, sheets_scale_);
  if (!baked) return std::move(baked).take_error();
  std::shared_ptr<const sheet_frames> frames = std::move(*baked);
  sheets_.emplace(std::move(key), frames);
  return frames;
}

// Frames of a pack that another replaced, or baked for another scale or size, are never shown
// again. Tells whether the held frames were let go.
bool sprite_layer::forget_replaced_sheets(int box_side) {
  const int scale = gtk_widget_get_scale_factor(area_);
  if (sprites_.generation() == sheets_generation_ && scale == sheets_scale_ &&
      box_side == sheets_box_side_) {
    return false;
  }
  sheets_.clear();
  sheets_generation_ = sprites_.generation();
  sheets_scale_ = scale;
  sheets_box_side_ = box_side;
  return true;
}

// A walk or a drag may start at any moment after a load, and baking its sheet then held its
// first step for 0.1 to 0.3 s; so those two are baked on a worker while the first one shows. A
// sheet the page asks for before its bake is back is baked at once, as before, and the late
// bake is dropped; so is one that finishes after the pack, the scale or the size changed.
void sprite_layer::bake_ahead() {
  struct bake {
    sheet_key key;
    std::shared_ptr<const pack::entry_bytes> png;
    std::unique_ptr<sheet_frames> frames;
  };
  for (std::string_view state : {"walking", "dragging"}) {
    std::optional<std::string> reference = sprites_.state_reference(state);
    if (!reference) continue;
    auto ahead = std::make_shared<bake>(bake{{*reference, false}, sprites_.find(*reference), {}});
    if (ahead->png == nullptr || sheets_.contains(ahead->key)) continue;
    const int box_side = sheets_box_side_;
    const int scale = sheets_scale_;
    const std::uint64_t generation = sheets_generation_;
    bakes_.run(
        [ahead, box_side, scale] {
          auto baked = sheet_frames::bake(*ahead->png, shadow_of(false), box_side, scale);
          if (baked) ahead->frames = std::move(*baked);
        },
        [ahead, box_side, scale, generation, layer = std::weak_ptr(self_)] {
          auto held = layer.lock();
          if (!held || ahead->frames == nullptr) return;
          sprite_layer& self = **held;
          if (self.sheets_generation_ != generation || self.sheets_scale_ != scale ||
              self.sheets_box_side_ != box_side) {
            return;
          }
          self.sheets_.try_emplace(ahead->key, std::move(ahead->frames));
        });
  }
}

void sprite_layer::step() {
  const int frame = timeline_.frame_at(g_get_monotonic_time());
  if (frame != shown_frame_) {
    shown_frame_ = frame;
    invalidate_shown_area();
  }
  schedule_next_step();
}

void sprite_layer::schedule_next_step() {
  auto next = timeline_.next_change_after(g_get_monotonic_time());
  if (!shown_ || frozen_ || unseen_ || !next) {
    timer_.cancel();
    return;
  }
  timer_.schedule_at(*next);
}

void sprite_layer::invalidate_shown_area() {
  if (!declared_ || !shown_) return;
  gtk_widget_queue_draw_region(area_, visible_region(*declared_, *shown_).get());
}

gboolean sprite_layer::on_draw(GtkWidget*, cairo_t* cr, gpointer data) {
  auto* self = static_cast<sprite_layer*>(data);
  if (!self->shown_ || !self->declared_) return FALSE;
  const bridge::sprite_declaration& shown = *self->declared_;
  const sheet_frames& frames = *self->shown_;
  clip_to(cr, visible_region(shown, frames).get());
  if (shown.mirrored) {
    // Mirrored about the box's vertical centre line, shadow and all.
    const double centre = shown.x + frames.box_side() / 2.0;
    cairo_translate(cr, 2 * centre, 0);
    cairo_scale(cr, -1, 1);
  }
  const double margin = frames.shadow_margin();
  const sheet_frames::frame_point& offset = frames.frame_offset(self->shown_frame_);
  cairo_set_source_surface(cr, frames.frame(self->shown_frame_), shown.x - margin + offset.x,
                           shown.y - margin + offset.y);
  cairo_paint(cr);
  mark_startup_stage("first frame drawn");
  return FALSE;
}

void sprite_layer::on_scale_changed(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<sprite_layer*>(data);
  if (self->declared_) (void)self->show(*self->declared_);
}

}  // namespace lumo::gtk
