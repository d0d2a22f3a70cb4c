/*
 * Writes strings as quoted JSON and checks both the text and the length predicted for it, quotes
 * and escapes included.
 */
#include "pack/answer/json_string.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumo::pack {
namespace {

TEST(JsonString, EscapesQuotesBackslashesAndControlCharacters) {
  // The explicit length 9 keeps the NUL in its string, which would otherwise end after "nul".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"cat", R"("cat")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\b", R"("a\\b")"},
      {"line\nnext\ttab\r", R"("line\nnext\ttab\r")"},
      {std::string("nul\0bell\x07", 9), R"("nul\u0000bell\u0007")"},
      {"\b\f", R"("\b\f")"},
      {"小貓 ", "\"小貓 \""},
  };
  for (const auto& [text, expected] : cases) {
    // The x has to survive, since the function appends.
    std::string out = "x";
    append_json_string(out, text);
    EXPECT_EQ(out, "x" + expected);
    EXPECT_EQ(json_string_length(text), expected.size()) << expected;
  }
}

}  // namespace
}  // namespace lumo::pack
