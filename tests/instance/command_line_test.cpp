/*
 * Checks that the command line yields a profile name or an exact error text. The name may follow
 * --profile or an equals sign, and no arguments at all give an empty name.
 */
#include "instance/command_line.hpp"

#include <gtest/gtest.h>

namespace lumo::instance {
namespace {

TEST(command_line, reads_the_profile_in_either_spelling) {
  struct read_case {
    std::vector<std::string> arguments;
    std::string profile;
  };
  // When the option is repeated, the last one wins. 64 characters is the longest name taken, and
  // the refusals below try 65.
  const read_case cases[] = {
      {{}, ""},
      {{"--profile", "work"}, "work"},
      {{"--profile=cat_2"}, "cat_2"},
      {{"--profile", "a", "--profile", "Z-9"}, "Z-9"},
      {{"--profile", std::string(64, 'x')}, std::string(64, 'x')},
  };
  for (const read_case& c : cases) {
    auto read = read_command_line(c.arguments);
    ASSERT_TRUE(read.ok()) << read.error_text();
    EXPECT_EQ(read->profile, c.profile);
  }
}

TEST(command_line, refuses_what_could_name_a_path_or_is_unknown) {
  struct refusal {
    std::vector<std::string> arguments;
    std::string text;
  };
  // Slashes and dots are outside the allowed set, so a name like ../other cannot lead out of a
  // folder. A missing name and an empty one get different messages.
  const refusal refusals[] = {
      {{"--profile"}, "--profile needs a name"},
      {{"--profile", ""}, "invalid profile name \"\": use 1 to 64 letters, digits, - and _"},
      {{"--profile", "../other"},
       "invalid profile name \"../other\": use 1 to 64 letters, digits, - and _"},
      {{"--profile=a/b"}, "invalid profile name \"a/b\": use 1 to 64 letters, digits, - and _"},
      {{"--profile", "貓"}, "invalid profile name \"貓\": use 1 to 64 letters, digits, - and _"},
      {{"--profile", std::string(65, 'x')},
       "invalid profile name \"" + std::string(65, 'x') +
           "\": use 1 to 64 letters, digits, - and _"},
      {{"--verbose"}, "unknown argument: --verbose"},
      {{"pack.lumopack.zip"}, "unknown argument: pack.lumopack.zip"},
  };
  for (const refusal& r : refusals) {
    auto read = read_command_line(r.arguments);
    ASSERT_FALSE(read.ok());
    // Compares the whole text, so a change of wording in the parser has to be made here too.
    EXPECT_EQ(read.error_text(), r.text);
  }
}

}  // namespace
}  // namespace lumo::instance
