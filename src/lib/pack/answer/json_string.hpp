#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumo::pack {

// Appends the text as a JSON string, quotes included; UTF-8 passes through unescaped.
void append_json_string(std::string& out, std::string_view text);

// Characters that append_json_string writes for the text.
std::size_t json_string_length(std::string_view text);

}  // namespace lumo::pack
