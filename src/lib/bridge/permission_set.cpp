/*
 * Admits a call only when both the window label and the service name match. The pet's names are
 * copied from the service table, so a new row there is admitted with no change here.
 */
#include "bridge/permission_set.hpp"

#include <utility>

#include "bridge/service_table.hpp"

namespace lumo::bridge {

permission_set::permission_set(std::string window_label,
                               std::set<std::string, std::less<>> services)
    : window_label_(std::move(window_label)), services_(std::move(services)) {}

// The set's transparent std::less<> looks a string_view up without building a string.
bool permission_set::admits(std::string_view window_label, std::string_view service) const {
  return window_label == window_label_ && services_.contains(service);
}

permission_set pet_permissions() {
  std::set<std::string, std::less<>> services;
  for (const window_service& service : window_service_table()) services.emplace(service.name);
  return permission_set("pet", std::move(services));
}

}  // namespace lumo::bridge
