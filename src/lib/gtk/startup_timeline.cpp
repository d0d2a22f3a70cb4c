/*
 * Reports start-up stages, keeping the environment check and the stages already passed in function
 * statics.
 */
#include "gtk/startup_timeline.hpp"

#include <cstdio>
#include <set>
#include <string>

#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

void mark_startup_stage(std::string_view stage) {
  // Read at the first call only; setting the variable later changes nothing.
  static const bool wanted = g_getenv("LUMO_STARTUP_TIMELINE") != nullptr;
  static std::set<std::string, std::less<>> passed;
  if (!wanted || passed.contains(stage)) return;
  passed.emplace(stage);
  // A string view need not end in a zero byte, so its length is passed along.
  std::fprintf(stderr, "lumo-startup %.*s %lld\n", static_cast<int>(stage.size()), stage.data(),
               static_cast<long long>(g_get_monotonic_time()));
}

}  // namespace lumo::gtk
