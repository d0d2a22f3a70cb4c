/*
 * Holds the table of window services to the JSON list at LUMO_SERVICE_LIST, with the same names in
 * the same order. Lookup is then tried with each name of the table, and with near misses that must
 * find nothing.
 */
#include "bridge/service_table.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lumo::bridge {
namespace {

// The names of the list of bridge services, from which the page's names and the documented table
// are written, in its order.
std::vector<std::string> listed_services() {
  std::ifstream file(LUMO_SERVICE_LIST);
  EXPECT_TRUE(file) << LUMO_SERVICE_LIST;
  std::stringstream text;
  text << file.rdbuf();
  rapidjson::Document list;
  list.Parse(text.str().c_str());
  std::vector<std::string> names;
  // GetArray needs an array, so anything else records a failure and gives no names.
  if (list.HasParseError() || !list.IsArray()) {
    ADD_FAILURE() << LUMO_SERVICE_LIST << " is not a JSON array";
    return names;
  }
  for (const auto& service : list.GetArray()) names.emplace_back(service["name"].GetString());
  return names;
}

TEST(service_table, serves_the_listed_services_in_their_order) {
  std::vector<std::string> names;
  for (const window_service& service : window_service_table()) names.emplace_back(service.name);
  const std::vector<std::string> listed = listed_services();
  // Two empty lists would be equal and pass the next check, so the list must first prove to be
  // filled.
  EXPECT_GT(listed.size(), 10u);
  EXPECT_EQ(names, listed);
}

TEST(service_table, finds_each_service_by_its_own_name) {
  for (const window_service& service : window_service_table()) {
    const window_service* found = find_window_service(service.name);
    ASSERT_NE(found, nullptr) << service.name;
    EXPECT_EQ(found->name, service.name);
    // A name given twice would find one row for both, so the answer is compared as well as the
    // name.
    EXPECT_EQ(found->answer, service.answer) << service.name;
  }
}

TEST(service_table, finds_no_other_name) {
  // A name must match whole and in its letter case; a missing last letter or a trailing space,
  // slash or newline finds nothing.
  for (const char* name : {"", "Invoke", "Set_size", "set_size ", "set_siz", "set_always_on_top",
                           "set_autostart/", "show_sprite\n", "load_pack_from_path"}) {
    EXPECT_EQ(find_window_service(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace lumo::bridge
