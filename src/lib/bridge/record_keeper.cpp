/*
 * Hands reads and saves of the durable copy to a runner as pairs: a job that touches the disk and
 * a follow-up that tells the listeners. Both halves hold the shared state, so it outlives the
 * keeper that asked. A save asked while another is under way is parked in that state, and the
 * running save's follow-up starts it.
 */
#include "bridge/record_keeper.hpp"

#include <utility>
#include <vector>

namespace lumo::bridge {

struct record_keeper::state {
  state(record::saved_record kept, background_runner run)
      : record(std::move(kept)), runner(std::move(run)) {}

  record::saved_record record;
  background_runner runner;
  // Touched only on the asking thread, in `save` and in what follows a save.
  bool saving = false;
  std::optional<record::record_entries> waiting;
  std::vector<save_listener> waiting_listeners;
};

record_keeper::record_keeper(record::saved_record record, background_runner runner)
    : state_(std::make_shared<state>(std::move(record), std::move(runner))) {}

void record_keeper::read(read_listener listener) const {
  // The job fills this slot and the follow-up moves it out to the listener. A read does not look
  // at `saving`, so it is not held back by a save.
  auto entries = std::make_shared<std::optional<record::record_entries>>();
  state_->runner([shared = state_, entries] { *entries = shared->record.read(); },
                 [entries, listener = std::move(listener)] { listener(std::move(*entries)); });
}

void record_keeper::save(record::record_entries entries, save_listener listener) const {
  if (state_->saving) {
    // With A being written, asking for B and then C leaves C here and both listeners in the list;
    // B's entries are never written.
    state_->waiting = std::move(entries);
    state_->waiting_listeners.push_back(std::move(listener));
    return;
  }
  start_save(state_, std::move(entries), {std::move(listener)});
}

void record_keeper::start_save(const std::shared_ptr<state>& shared, record::record_entries entries,
                               std::vector<save_listener> listeners) {
  shared->saving = true;
  auto outcome = std::make_shared<result<void>>();
  shared->runner(
      [shared, outcome, entries = std::move(entries)] { *outcome = shared->record.save(entries); },
      [shared, outcome, listeners = std::move(listeners)] {
        shared->saving = false;
        for (const save_listener& listener : listeners) listener(*outcome);
        if (!shared->waiting) return;
        record::record_entries next = std::move(*shared->waiting);
        shared->waiting.reset();
        start_save(shared, std::move(next), std::exchange(shared->waiting_listeners, {}));
      });
}

}  // namespace lumo::bridge
