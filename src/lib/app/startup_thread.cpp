#include "app/startup_thread.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "app/exit_status.hpp"

namespace lumo::app {
namespace {

struct startup_work {
  std::optional<app_context> context;
  std::string failure;
};

void* build_context(void* data) {
  auto* work = static_cast<startup_work*>(data);
  try {
    work->context = build_app_context();
  } catch (const std::exception& e) {
    work->failure = e.what();
  } catch (...) {
    work->failure = "unknown error";
  }
  return nullptr;
}

}  // namespace

app_context build_context_on_startup_thread() {
  startup_work work;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int status = pthread_attr_setstacksize(&attributes, startup_stack_bytes);
  pthread_t thread;
  if (status == 0) status = pthread_create(&thread, &attributes, build_context, &work);
  pthread_attr_destroy(&attributes);
  if (status != 0) {
    fail_startup("unable to create thread with 8MiB stack: " + std::string(std::strerror(status)));
  }
  pthread_join(thread, nullptr);
  if (!work.context) {
    fail_startup("the generated context failed during its creation: " + work.failure);
  }
  return std::move(*work.context);
}

}  // namespace lumo::app
