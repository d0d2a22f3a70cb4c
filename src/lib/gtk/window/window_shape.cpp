#include "gtk/window/window_shape.hpp"

#include <cmath>
#include <cstdio>
#include <utility>

#include "gtk/cairo_ownership.hpp"

namespace lumo::gtk {
namespace {

void say_mode(bool composited) {
  std::fputs(composited
                 ? "Lumo Pet Player: a compositing manager runs: the window is transparent around "
                   "the character\n"
                 : "Lumo Pet Player: no compositing manager: the window is cut to the character's "
                   "shape (hard edges, no shadow)\n",
             stderr);
}

}  // namespace

window_shape::window_shape(GtkWidget* window) : window_(window), window_reference_(share(window)) {
  GdkScreen* screen = gtk_widget_get_screen(window_);
  composited_ = gdk_screen_is_composited(screen);
  // The usual case goes without a word; the one the user may wonder about is named.
  if (!composited_) say_mode(composited_);
  composited_changed_ =
      connect_signal(screen, "composited-changed", G_CALLBACK(on_composited_changed), this);
  configured_ = connect_signal(window_, "configure-event", G_CALLBACK(on_configure), this);
}

void window_shape::follow(const bridge::sprite_declaration& declaration,
                          std::shared_ptr<const sheet_frames> sheet) {
  // A sheet with nothing drawn on it would leave a pet that nobody can pick up or open.
  if (!sheet || !declaration.pointer_on_character || sheet->input().plain.empty()) {
    apply(std::nullopt);
    return;
  }
  apply(character_area{std::move(sheet), declaration.mirrored,
                       static_cast<int>(std::floor(declaration.x)),
                       static_cast<int>(std::floor(declaration.y))});
}

void window_shape::apply(std::optional<character_area> area) {
  if (area == applied_) return;
  applied_ = std::move(area);
  cut_to_shape();
}

void window_shape::cut_to_shape() {
  owned_region region;
  if (applied_) {
    region.reset(cairo_region_create());
    const sprite::input_mask& mask = applied_->sheet->input();
    for (const sprite::box_rectangle& part : applied_->mirrored ? mask.mirrored : mask.plain) {
      const cairo_rectangle_int_t placed{part.x + applied_->x, part.y + applied_->y, part.width,
                                         part.height};
      cairo_region_union_rectangle(region.get(), &placed);
    }
  }
  gtk_widget_shape_combine_region(window_, composited_ ? nullptr : region.get());
  if (!applied_ && width_ > 0) {
    const cairo_rectangle_int_t whole{0, 0, width_, height_};
    region.reset(cairo_region_create_rectangle(&whole));
  }
  gtk_widget_input_shape_combine_region(window_, region.get());
}

void window_shape::cut_again() {
  // Made whole first, so that the window manager hears of a change even when the shape is the
  // one it had.
  gtk_widget_input_shape_combine_region(window_, nullptr);
  cut_to_shape();
}

void window_shape::on_composited_changed(GdkScreen* screen, gpointer self) {
  auto* shape = static_cast<window_shape*>(self);
  const bool composited = gdk_screen_is_composited(screen);
  if (composited == shape->composited_) return;
  shape->composited_ = composited;
  say_mode(composited);
  shape->cut_to_shape();
}

// xfwm4 copies the window's input shape onto the frame it keeps around the window, and gives a
// window without one the size it last knew for it, which lags behind while the window grows: the
// panel, opened as the shape became the whole window, took the pointer only where the closed pet
// stood. The whole window is told as a rectangle of its size, again at every change of size.
gboolean window_shape::on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
  auto* shape = static_cast<window_shape*>(self);
  if (event->width != shape->width_ || event->height != shape->height_) {
    shape->width_ = event->width;
    shape->height_ = event->height;
    shape->cut_to_shape();
  }
  return FALSE;
}

}  // namespace lumo::gtk
