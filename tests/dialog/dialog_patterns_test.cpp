/*
 * Checks how a file extension becomes a glob pattern for a file dialog.
 */
#include "dialog/dialog_patterns.hpp"

#include <gtest/gtest.h>

namespace lumo::dialog {
namespace {

TEST(dialog_patterns, match_the_extension_in_any_letter_case_or_every_file) {
  struct pattern_case {
    const char* extension;
    const char* pattern;
  };
  // Letters become a pair of cases; *, ? and [ are bracketed to stand for themselves, except that
  // a lone * matches every file.
  const pattern_case cases[] = {
      {"zip", "*.[zZ][iI][pP]"},
      {"ZIP", "*.[zZ][iI][pP]"},
      {"lumopack.zip", "*.[lL][uU][mM][oO][pP][aA][cC][kK].[zZ][iI][pP]"},
      {"7z", "*.7[zZ]"},
      {"a*b", "*.[aA][*][bB]"},
      {"x?[", "*.[xX][?][[]"},
      {"包", "*.包"},
      {"*", "*"},
      {"**", "*.[*][*]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(extension_pattern(c.extension), c.pattern) << c.extension;
  }
}

}  // namespace
}  // namespace lumo::dialog
