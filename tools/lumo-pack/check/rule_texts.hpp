#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The rules as `check` states them under a problem, each built from the loader's own limits.
namespace lumo::tools {

std::string archive_rule();
std::string entry_count_rule();
std::string syntax_rule();
std::string number_range_rule();
std::string nesting_rule();
std::string duplicate_member_rule();
std::string manifest_object_rule();
// For each member of the manifest object; members nobody reads get a general line.
std::string manifest_member_rule(std::string_view member);
std::string loop_value_rule();
std::string action_object_rule();
std::string action_member_rule(std::string_view member);
std::string action_count_rule();
std::string entry_rule(std::string_view name);
std::string size_rule(std::uint64_t limit);
std::string intact_entry_rule();
std::string png_rule();
std::string sheet_size_rule();
std::string action_sprites_total_rule();

// "250 to 60000 ms".
std::string playable_range();

}  // namespace lumo::tools
