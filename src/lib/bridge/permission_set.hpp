#pragma once

#include <set>
#include <string>
#include <string_view>

namespace lumo::bridge {

// The window services one window's page may call; anything else is refused and changes
// nothing.
class permission_set {
 public:
  permission_set(std::string window_label, std::set<std::string, std::less<>> services);

  bool admits(std::string_view window_label, std::string_view service) const;

 private:
  std::string window_label_;
  std::set<std::string, std::less<>> services_;
};

// The pet window's set: every service of the window service table.
permission_set pet_permissions();

}  // namespace lumo::bridge
