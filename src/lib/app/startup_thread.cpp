/*
 * Runs a piece of work on a new thread with a stack of a chosen size and waits for it, so the
 * caller sees it as a plain call.
 */
#include "app/startup_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <string>

namespace lumo::app {
namespace {

void* run_work(void* work) {
  (*static_cast<std::function<void()>*>(work))();
  return nullptr;
}

}  // namespace

result<void> run_on_startup_thread(std::function<void()> work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int status = pthread_attr_setstacksize(&attributes, startup_stack_bytes);
  pthread_t thread;
  if (status == 0) {
    // The thread gets the address of this function's own parameter, which stays alive because the
    // join below waits for the thread.
    status = pthread_create(&thread, &attributes, run_work, &work);
  }
  pthread_attr_destroy(&attributes);
  // The pthread calls return their error number instead of setting `errno`.
  if (status != 0) {
    return fail("unable to create thread with 8MiB stack: " + std::string(std::strerror(status)));
  }
  pthread_join(thread, nullptr);
  return {};
}

}  // namespace lumo::app
