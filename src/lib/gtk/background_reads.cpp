/*
 * Carries jobs from callers to one detached thread and their follow-ups back to the main loop. The
 * queue's mutex guards the deque, and the condition variable wakes the worker.
 */
#include "gtk/background_reads.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

struct background_reads::queue {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<std::pair<std::function<void()>, std::function<void()>>> jobs;
};

namespace {

gboolean run_done(gpointer done) {
  (*static_cast<std::function<void()>*>(done))();
  return G_SOURCE_REMOVE;
}

void delete_done(gpointer done) { delete static_cast<std::function<void()>*>(done); }

}  // namespace

background_reads::background_reads() : queue_(std::make_shared<queue>()) {
  // The worker shares the queue, so it stays valid after this object is gone.
  std::thread([jobs = queue_] {
    for (;;) {
      std::unique_lock lock(jobs->mutex);
      // The check under the lock catches a job queued before the wait began, and spurious
      // wake-ups.
      jobs->arrived.wait(lock, [&] { return !jobs->jobs.empty(); });
      auto [work, done] = std::move(jobs->jobs.front());
      jobs->jobs.pop_front();
      // Released before the work, or a slow job would block callers of run() on the mutex.
      lock.unlock();
      work();
      // GLib owns the heap copy and frees it through delete_done after the single call.
      g_idle_add_full(G_PRIORITY_DEFAULT, run_done, new std::function<void()>(std::move(done)),
                      delete_done);
    }
  }).detach();
}

void background_reads::run(std::function<void()> work, std::function<void()> done) {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->jobs.emplace_back(std::move(work), std::move(done));
  }
  queue_->arrived.notify_one();
}

}  // namespace lumo::gtk
