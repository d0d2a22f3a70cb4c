/*
 * Plays a decoded sheet in a GTK window until it is closed. play_in_window builds a sheet_player
 * and runs the main loop; from there GTK's callbacks do the work. The tick callback asks the
 * timeline for the frame due and queues a draw when it changes, and the draw callback bakes the
 * frames for the window's scale if needed and paints the current one. Closing the window by any
 * route destroys it, which ends the main loop. open_play_display must have succeeded before any of
 * this.
 */
#include "play/play_window.hpp"

#include <gtk/gtk.h>

#include <cstring>
#include <memory>
#include <vector>

#include "exit_status.hpp"
#include "play/played_frames.hpp"

namespace lumo::tools {
namespace {

using surface_ptr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The checkerboard of the contact sheets, where nothing composites the window.
constexpr int checker_square = 8;
constexpr double checker_light = 1.0;
constexpr double checker_dark = 200.0 / 255.0;

// Copies row by row because cairo may pad its rows: the stride can be larger than four bytes times
// the width. Cairo must be flushed before its memory is written directly and told afterwards that
// it changed. The device scale makes a surface of 2 × N pixels baked at scale 2 cover N logical
// pixels when drawn.
surface_ptr to_surface(const sprite::argb_image& image, int scale) {
  surface_ptr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height),
                      cairo_surface_destroy);
  cairo_surface_flush(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(data + static_cast<std::size_t>(y) * stride,
                &image.pixels[static_cast<std::size_t>(y) * image.width],
                static_cast<std::size_t>(image.width) * 4);
  }
  cairo_surface_mark_dirty(surface.get());
  cairo_surface_set_device_scale(surface.get(), scale, scale);
  return surface;
}

void paint_checkerboard(cairo_t* cr, int width, int height) {
  cairo_set_source_rgb(cr, checker_light, checker_light, checker_light);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, checker_dark, checker_dark, checker_dark);
  for (int y = 0; y < height; y += checker_square) {
    // Rows start in turn at x = 0 and x = 8 and step by 16, so the dark squares alternate over the
    // light ground painted first.
    for (int x = (y / checker_square % 2) * checker_square; x < width; x += 2 * checker_square) {
      cairo_rectangle(cr, x, y, checker_square, checker_square);
    }
  }
  cairo_fill(cr);
}

// The window and the cycle it plays. Frames are stepped on the window's frame clock, counted
// from the cycle's start as the pet counts them, and baked again when the window's scale changes.
class sheet_player {
 public:
  // The visual has to be set before the window is realised, so showing it comes last. screen_ is
  // read from window_, so it must stay declared after it.
  explicit sheet_player(const sheet_in_window& shown)
      : shown_(shown),
        window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
        area_(gtk_drawing_area_new()),
        screen_(gtk_widget_get_screen(window_)) {
    gtk_window_set_title(GTK_WINDOW(window_), shown.title.c_str());
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    // As the pet's own window: an alpha channel, and nothing of the theme painted under the
    // frame.
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen_)) {
      gtk_widget_set_visual(window_, visual);
      has_alpha_ = true;
    }
    gtk_widget_set_app_paintable(window_, TRUE);
    gtk_widget_set_size_request(area_, played_canvas_side(), played_canvas_side());
    gtk_container_add(GTK_CONTAINER(window_), area_);
    g_signal_connect(window_, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(on_key), this);
    g_signal_connect(area_, "draw", G_CALLBACK(on_draw), this);
    g_signal_connect_swapped(area_, "notify::scale-factor", G_CALLBACK(gtk_widget_queue_draw),
                             area_);
    // The id is kept because the screen outlives this window: the destructor must disconnect the
    // handler, or a later change would reach a widget that is gone.
    composited_changed_ = g_signal_connect_swapped(screen_, "composited-changed",
                                                   G_CALLBACK(gtk_widget_queue_draw), area_);
    restart();
    gtk_widget_show_all(window_);
  }

  // `this` is registered with GTK as callback data, so the player must stay at one address.
  sheet_player(const sheet_player&) = delete;
  sheet_player& operator=(const sheet_player&) = delete;

  ~sheet_player() { g_signal_handler_disconnect(screen_, composited_changed_); }

 private:
  // A key of its own for each start, so the timeline counts from now.
  void restart() {
    // The count is raised before use, so a sheet with the key "wave" is declared as "wave#1", then
    // "wave#2" when Space is pressed.
    timeline_.declare({shown_.timing.duration_ms, shown_.timing.once,
                       shown_.timing.key + "#" + std::to_string(++starts_)},
                      g_get_monotonic_time());
    shown_frame_ = 0;
    gtk_widget_queue_draw(area_);
    // A cycle still running keeps its callback; adding a second would step it twice per tick. One
    // that has ended set ticking_ to 0 and gets a new callback.
    if (ticking_ == 0) ticking_ = gtk_widget_add_tick_callback(area_, on_tick, this, nullptr);
  }

  static gboolean on_tick(GtkWidget*, GdkFrameClock* clock, gpointer data) {
    auto* self = static_cast<sheet_player*>(data);
    // The frame clock counts microseconds on the same scale as g_get_monotonic_time, which gave
    // the start time in restart.
    const std::int64_t now = gdk_frame_clock_get_frame_time(clock);
    const int frame = self->timeline_.frame_at(now);
    // Ticks come far more often than frames: at 187.5 ms a frame, a 60 Hz display ticks about
    // eleven times for each redraw.
    if (frame != self->shown_frame_) {
      self->shown_frame_ = frame;
      gtk_widget_queue_draw(self->area_);
    }
    // A one-shot cycle holding its last frame has nothing more to step.
    if (self->timeline_.next_change_after(now)) return G_SOURCE_CONTINUE;
    // Returning G_SOURCE_REMOVE drops the callback, so its id is cleared for restart to see.
    self->ticking_ = 0;
    return G_SOURCE_REMOVE;
  }

  static gboolean on_key(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* self = static_cast<sheet_player*>(data);
    switch (event->keyval) {
      case GDK_KEY_space:
        self->restart();
        return TRUE;
      case GDK_KEY_Escape:
      case GDK_KEY_q:
        // Emits "destroy", whose handler quits the main loop.
        gtk_widget_destroy(self->window_);
        return TRUE;
      default:
        return FALSE;
    }
  }

  static gboolean on_draw(GtkWidget* area, cairo_t* cr, gpointer data) {
    auto* self = static_cast<sheet_player*>(data);
    // Must come before frames_ is indexed below: the list is empty until the first draw.
    self->bake_for(gtk_widget_get_scale_factor(area));
    const int width = gtk_widget_get_allocated_width(area);
    const int height = gtk_widget_get_allocated_height(area);
    if (self->has_alpha_ && gdk_screen_is_composited(self->screen_)) {
      // SOURCE replaces what is there with clear pixels; under OVER, painting a clear colour would
      // change nothing. OVER is restored so that the frame blends normally.
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgba(cr, 0, 0, 0, 0);
      cairo_paint(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else {
      paint_checkerboard(cr, width, height);
    }
    // In the middle, should the window manager give the window more room than it asked for.
    const int side = played_canvas_side();
    cairo_set_source_surface(cr, self->frames_[static_cast<std::size_t>(self->shown_frame_)].get(),
                             (width - side) / 2, (height - side) / 2);
    cairo_paint(cr);
    return TRUE;
  }

  void bake_for(int scale) {
    // baked_scale_ starts at 0, which no real scale equals, so the first draw always bakes. Later
    // draws reuse the surfaces until the scale changes.
    if (scale == baked_scale_) return;
    frames_.clear();
    for (const sprite::argb_image& frame : played_frames(shown_.sheet, shown_.shadow, scale)) {
      frames_.push_back(to_surface(frame, scale));
    }
    baked_scale_ = scale;
  }

  // Refers to the caller's object, which must outlive the player; bake_for reads the sheet again
  // at each new scale.
  const sheet_in_window& shown_;
  GtkWidget* window_;
  GtkWidget* area_;
  GdkScreen* screen_;
  bool has_alpha_ = false;
  gulong composited_changed_ = 0;
  sprite::sprite_timeline timeline_;
  int starts_ = 0;
  int shown_frame_ = 0;
  guint ticking_ = 0;
  std::vector<surface_ptr> frames_;
  int baked_scale_ = 0;
};

}  // namespace

// gtk_init_check reports a missing display by returning false, where gtk_init would end the
// program.
bool open_play_display() { return gtk_init_check(nullptr, nullptr); }

int play_in_window(const sheet_in_window& shown) {
  sheet_player player(shown);
  // Returns after the window is destroyed, so the player's destructor has only the screen's
  // handler left to remove.
  gtk_main();
  return success;
}

}  // namespace lumo::tools
