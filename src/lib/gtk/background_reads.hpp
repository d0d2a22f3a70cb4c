#pragma once

#include <functional>
#include <memory>

namespace lumo::gtk {

// One worker thread for work that must not hold the window: reading packs, so that a slow or
// hung disk never does (it keeps answering drags, clicks, the panel and its close), and baking
// sheets ahead. Jobs run one after another in the order asked (a second load waits for the
// first), and what follows each runs back on the main loop. The worker is detached: a read that
// never returns does not keep the program from ending.
class background_reads {
 public:
  background_reads();

  // Runs `work` on the worker, then `done` on the main loop.
  void run(std::function<void()> work, std::function<void()> done);

 private:
  struct queue;
  std::shared_ptr<queue> queue_;
};

}  // namespace lumo::gtk
