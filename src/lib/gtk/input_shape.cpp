/*
 * Turns the page's sprite declaration and the sheet on show into the window's input region. A call
 * to follow reduces them to one wanted area, or none for the whole window, and apply sets it only
 * if it differs from the last.
 */
#include "gtk/input_shape.hpp"

#include <cmath>
#include <utility>

namespace lumo::gtk {

input_shape::input_shape(GtkWidget* window) : window_(window) {}

void input_shape::follow(const bridge::sprite_declaration& declaration,
                         std::shared_ptr<const sheet_frames> sheet) {
  // A sheet with nothing drawn on it would leave a pet that nobody can pick up or open.
  if (!sheet || !declaration.pointer_on_character || sheet->input().plain.empty()) {
    apply(std::nullopt);
    return;
  }
  // Rounding down puts a box at -0.5 on pixel -1, where the cast alone would give 0.
  apply(character_area{std::move(sheet), declaration.mirrored,
                       static_cast<int>(std::floor(declaration.x)),
                       static_cast<int>(std::floor(declaration.y))});
}

void input_shape::apply(std::optional<character_area> area) {
  if (area == applied_) return;
  applied_ = std::move(area);
  if (!applied_) {
    // A null region removes the shape; an empty one would instead shut out the pointer everywhere.
    gtk_widget_input_shape_combine_region(window_, nullptr);
    return;
  }
  const sprite::input_mask& mask = applied_->sheet->input();
  cairo_region_t* region = cairo_region_create();
  for (const sprite::box_rectangle& part : applied_->mirrored ? mask.mirrored : mask.plain) {
    const cairo_rectangle_int_t placed{part.x + applied_->x, part.y + applied_->y, part.width,
                                       part.height};
    cairo_region_union_rectangle(region, &placed);
  }
  gtk_widget_input_shape_combine_region(window_, region);
  cairo_region_destroy(region);
}

}  // namespace lumo::gtk
