#include "gtk/background_worker.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

#include "gtk/glib_ownership.hpp"

namespace lumo::gtk {
namespace {

// Whether a job's work has ended, for a caller that waits for it a while.
struct work_end {
  std::mutex lock;
  std::condition_variable changed;
  bool ended = false;
};

struct job {
  std::function<void()> work;
  std::function<void()> done;
  glib_ptr<GMainContext, g_main_context_unref> done_context;
};

gboolean run_done(gpointer asked) {
  static_cast<job*>(asked)->done();
  return G_SOURCE_REMOVE;
}

void delete_job(gpointer asked) { delete static_cast<job*>(asked); }

// Not g_main_context_invoke: while no loop holds the context (before the main loop starts, after
// it ends, in a test) it would run `done` right here, on the worker.
void run_job(gpointer asked, gpointer) {
  auto* ran = static_cast<job*>(asked);
  ran->work();
  GSource* idle = g_idle_source_new();
  g_source_set_priority(idle, G_PRIORITY_DEFAULT);
  g_source_set_callback(idle, run_done, ran, delete_job);
  g_source_attach(idle, ran->done_context.get());
  g_source_unref(idle);
}

// Lets the pool's thread finish the jobs asked, then end, without waiting for it.
void let_go(GThreadPool* pool) { g_thread_pool_free(pool, FALSE, FALSE); }

}  // namespace

background_worker::background_worker(threads count) {
  error_slot failure;
  // A pool of one thread keeps it for itself; one without a bound shares GLib's idle threads.
  const bool one = count == threads::one;
  GThreadPool* pool = g_thread_pool_new(run_job, nullptr, one ? 1 : -1, one, failure.out());
  if (pool == nullptr) g_error("cannot start a worker thread: %s", failure.message_or("unknown"));
  pool_ = std::shared_ptr<GThreadPool>(pool, let_go);
}

void background_worker::run(std::function<void()> work, std::function<void()> done,
                            std::chrono::milliseconds wait) {
  auto ended = std::make_shared<work_end>();
  auto told = [work = std::move(work), ended] {
    work();
    {
      std::lock_guard held(ended->lock);
      ended->ended = true;
    }
    ended->changed.notify_all();
  };
  // The job is queued even when the pool cannot start a thread for it at once: it then waits for
  // the next one free.
  g_thread_pool_push(
      pool_.get(),
      new job{std::move(told), std::move(done),
              glib_ptr<GMainContext, g_main_context_unref>(g_main_context_ref_thread_default())},
      nullptr);
  if (wait.count() <= 0) return;
  std::unique_lock held(ended->lock);
  ended->changed.wait_for(held, wait, [&] { return ended->ended; });
}

bridge::background_runner background_worker::runner(std::chrono::milliseconds wait) const {
  return [worker = *this, wait](std::function<void()> work, std::function<void()> done) mutable {
    worker.run(std::move(work), std::move(done), wait);
  };
}

}  // namespace lumo::gtk
