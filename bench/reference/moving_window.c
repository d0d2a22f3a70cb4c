// The least a program can pay to walk as the pet walks: a plain GTK 3 window of the pet's kind,
// moved by the same eased path with the same pauses, and nothing else. runtime_bench.py builds
// it at run time and sets the program's cost of wandering beside it.
#include <gtk/gtk.h>
#include <math.h>

#define SIDE 224
#define SHAPE 160
#define MARGIN 14
#define STEP_MS 32
// The walk's length at the default speed, 10 % of full speed (1.5 s).
#define WALK_MS 15000.0
#define POLL_MS 500
#define PAUSE_SLICE_MS 250

typedef struct {
  GtkWindow *window;
  double from_x, from_y, to_x, to_y;
  gint64 started_us;
} walk;

static gboolean begin_walk(gpointer data);

static double ease(double p) { return p < 0.5 ? 2 * p * p : 1 - pow(-2 * p + 2, 2) / 2; }

static int round_half_up(double value) { return (int)floor(value + 0.5); }

// The pet looks for a chance to walk every half second, then lingers 4 to 9 s counted in
// quarter seconds, so its pause is always whole slices.
static void rest(walk *w) {
  double pause_ms = 4000 + g_random_double() * 5000;
  guint slices = (guint)ceil(pause_ms / PAUSE_SLICE_MS);
  g_timeout_add(POLL_MS + slices * PAUSE_SLICE_MS, begin_walk, w);
}

static gboolean step(gpointer data) {
  walk *w = data;
  if (w->window == NULL) return G_SOURCE_REMOVE;
  double p = fmin(1, (g_get_monotonic_time() - w->started_us) / 1000.0 / WALK_MS);
  double e = ease(p);
  gtk_window_move(w->window, round_half_up(w->from_x + (w->to_x - w->from_x) * e),
                  round_half_up(w->from_y + (w->to_y - w->from_y) * e));
  if (p < 1) return G_SOURCE_CONTINUE;
  rest(w);
  return G_SOURCE_REMOVE;
}

static gboolean begin_walk(gpointer data) {
  walk *w = data;
  if (w->window == NULL) return G_SOURCE_REMOVE;
  int x, y;
  gtk_window_get_position(w->window, &x, &y);
  GdkDisplay *display = gtk_widget_get_display(GTK_WIDGET(w->window));
  GdkMonitor *monitor =
      gdk_display_get_monitor_at_window(display, gtk_widget_get_window(GTK_WIDGET(w->window)));
  GdkRectangle bounds;
  gdk_monitor_get_geometry(monitor, &bounds);
  const int room = SIDE + 2 * MARGIN;
  w->from_x = x;
  w->from_y = y;
  w->to_x = bounds.x + MARGIN + g_random_double() * MAX(0, bounds.width - room);
  w->to_y = bounds.y + MARGIN + g_random_double() * MAX(0, bounds.height - room);
  w->started_us = g_get_monotonic_time();
  // The pet's first move comes at once, each next one a step's pause after it.
  if (step(w)) g_timeout_add(STEP_MS, step, w);
  return G_SOURCE_REMOVE;
}

// A step already due may still run in the loop's last round after a close.
static void window_gone(GtkWidget *widget, gpointer data) {
  (void)widget;
  ((walk *)data)->window = NULL;
  gtk_main_quit();
}

static gboolean draw(GtkWidget *widget, cairo_t *cr, gpointer data) {
  (void)widget;
  (void)data;
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_rgb(cr, 0.95, 0.62, 0.25);
  cairo_arc(cr, SIDE / 2.0, SIDE / 2.0, SHAPE / 2.0, 0, 2 * G_PI);
  cairo_fill(cr);
  return TRUE;
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  GtkWindow *window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, "Native reference walk");
  gtk_window_set_decorated(window, FALSE);
  gtk_window_set_keep_above(window, TRUE);
  gtk_window_set_skip_taskbar_hint(window, TRUE);
  gtk_window_set_skip_pager_hint(window, TRUE);
  gtk_widget_set_size_request(GTK_WIDGET(window), SIDE, SIDE);
  gtk_window_set_resizable(window, FALSE);
  gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  GdkVisual *visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(GTK_WIDGET(window)));
  if (visual != NULL) gtk_widget_set_visual(GTK_WIDGET(window), visual);
  gtk_widget_set_app_paintable(GTK_WIDGET(window), TRUE);
  g_signal_connect(window, "draw", G_CALLBACK(draw), NULL);
  walk w = {.window = window};
  g_signal_connect(window, "destroy", G_CALLBACK(window_gone), &w);
  gtk_widget_show_all(GTK_WIDGET(window));

  rest(&w);
  gtk_main();
  return 0;
}
