#include "bridge/service_table.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace lumo::bridge {
namespace {

// The names in the first column of the services table of the bridge's documentation.
std::multiset<std::string> documented_services() {
  std::ifstream doc(LUMO_BRIDGE_DOC);
  EXPECT_TRUE(doc) << LUMO_BRIDGE_DOC;
  std::multiset<std::string> names;
  std::string line;
  bool in_table = false;
  while (std::getline(doc, line)) {
    if (line.starts_with("| Service |")) {
      in_table = true;
    } else if (in_table && !line.starts_with("|")) {
      break;
    } else if (in_table && line.starts_with("| `")) {
      names.emplace(line.substr(3, line.find('`', 3) - 3));
    }
  }
  return names;
}

TEST(service_table, lists_the_services_the_documentation_lists) {
  std::multiset<std::string> names;
  for (const window_service& service : window_service_table()) names.emplace(service.name);
  EXPECT_EQ(names, documented_services());
}

TEST(service_table, finds_each_service_by_its_own_name) {
  for (const window_service& service : window_service_table()) {
    const window_service* found = find_window_service(service.name);
    ASSERT_NE(found, nullptr) << service.name;
    EXPECT_EQ(found->name, service.name);
    EXPECT_EQ(found->answer, service.answer) << service.name;
  }
}

TEST(service_table, finds_no_other_name) {
  for (const char* name : {"", "Invoke", "Set_size", "set_size ", "set_siz", "set_always_on_top",
                           "set_autostart/", "show_sprite\n", "load_pack_from_path"}) {
    EXPECT_EQ(find_window_service(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace lumo::bridge
