/*
 * Keeps one GLib source attached for the timer's whole life and moves only its ready time, where
 * -1 means no pending moment.
 */
#include "gtk/drawing/ready_time_timer.hpp"

#include <utility>

namespace lumo::gtk {
namespace {

// GLib allocates this whole struct but hands back a GSource pointer, so base must stay first for
// the casts.
struct timer_source {
  GSource base;
  std::function<void()>* on_ready;
};

// Clearing the ready time before the callback lets a schedule_at made inside it stand.
gboolean dispatch_timer(GSource* source, GSourceFunc, gpointer) {
  // A source stays ready until told otherwise; it waits for the next schedule_at.
  g_source_set_ready_time(source, -1);
  (*reinterpret_cast<timer_source*>(source)->on_ready)();
  return G_SOURCE_CONTINUE;
}

GSourceFuncs timer_source_funcs = {nullptr, nullptr, dispatch_timer, nullptr, nullptr, nullptr};

}  // namespace

ready_time_timer::ready_time_timer(std::function<void()> on_ready)
    : on_ready_(std::move(on_ready)),
      source_(g_source_new(&timer_source_funcs, sizeof(timer_source))) {
  reinterpret_cast<timer_source*>(source_.get())->on_ready = &on_ready_;
  g_source_set_ready_time(source_.get(), -1);
  g_source_attach(source_.get(), nullptr);
}

void ready_time_timer::schedule_at(std::int64_t monotonic_us) {
  g_source_set_ready_time(source_.get(), monotonic_us);
}

void ready_time_timer::cancel() { g_source_set_ready_time(source_.get(), -1); }

}  // namespace lumo::gtk
