/*
 * Reports a failed start-up and ends the process at once, without running destructors or exit
 * handlers.
 */
#include "app/exit_status.hpp"

#include <cstdio>
#include <cstdlib>

namespace lumo::app {

void fail_startup(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(startup_failure_status);
}

}  // namespace lumo::app
