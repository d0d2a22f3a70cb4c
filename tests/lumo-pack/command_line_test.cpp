/*
 * Feeds word lists to parse_command_line and compares the parsed command, path, output and play
 * fields, then checks the usage, help and version texts. The words are handed over without the
 * program's own name, so no process is started. Two tables hold accepted command lines and a third
 * holds refused ones, where the result must test false. The text tests pin the usage exactly but
 * look at the help and version only for the parts they must contain.
 */
#include "command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumo::tools {
namespace {

struct parse_case {
  std::vector<std::string_view> words;
  std::string command;
  std::string path;
  std::optional<std::string> output;
};

TEST(command_line, reads_each_command_with_its_operand_and_output) {
  // Help wins over the command before it and drops the operand: "build cat --help" gives the
  // command "help" with an empty path. An empty operand still counts as one, so "check" followed
  // by "" is accepted, while "check" alone is refused further down.
  const parse_case cases[] = {
      {{"check", "a.zip"}, "check", "a.zip", std::nullopt},
      {{"load", "a.zip"}, "load", "a.zip", std::nullopt},
      {{"build", "cat"}, "build", "cat", std::nullopt},
      {{"build", "cat", "-o", "cat.zip"}, "build", "cat", "cat.zip"},
      {{"build", "-o", "cat.zip", "cat"}, "build", "cat", "cat.zip"},
      {{"preview", "cat.zip", "-o", "shown"}, "preview", "cat.zip", "shown"},
      {{"new", "Tabby Cat"}, "new", "Tabby Cat", std::nullopt},
      {{"check", ""}, "check", "", std::nullopt},
      {{"help"}, "help", "", std::nullopt},
      {{"--help"}, "help", "", std::nullopt},
      {{"-h"}, "help", "", std::nullopt},
      {{"help", "check"}, "help", "", std::nullopt},
      {{"build", "cat", "--help"}, "help", "", std::nullopt},
      {{"check", "-h"}, "help", "", std::nullopt},
      {{"--version"}, "version", "", std::nullopt},
  };
  for (const parse_case& c : cases) {
    const auto line = parse_command_line(c.words);
    // The result is dereferenced below, so a refusal has to end the test here. front() needs at
    // least one word, which each accepted case has.
    ASSERT_TRUE(line) << c.words.front();
    EXPECT_EQ(line->command, c.command);
    EXPECT_EQ(line->path, c.path);
    EXPECT_EQ(line->output, c.output);
  }
}

TEST(command_line, reads_the_sheet_preview_plays) {
  struct play_case {
    std::vector<std::string_view> words;
    std::string path;
    std::optional<std::string> played;
  };
  // With --play the first operand is the path and the second the sheet to play, wherever the flag
  // stands among them. Without a second operand, played stays empty.
  const play_case cases[] = {
      {{"preview", "--play", "cat.zip"}, "cat.zip", std::nullopt},
      {{"preview", "--play", "cat.zip", "wave"}, "cat.zip", "wave"},
      {{"preview", "cat", "--play", "sleeping"}, "cat", "sleeping"},
      {{"preview", "cat", "wave", "--play"}, "cat", "wave"},
  };
  for (const play_case& c : cases) {
    const auto line = parse_command_line(c.words);
    ASSERT_TRUE(line) << c.words.back();
    EXPECT_EQ(line->command, "preview");
    EXPECT_TRUE(line->play);
    EXPECT_EQ(line->path, c.path);
    EXPECT_EQ(line->played, c.played);
    EXPECT_EQ(line->output, std::nullopt);
  }
  const auto still = parse_command_line(std::vector<std::string_view>{"preview", "cat.zip"});
  ASSERT_TRUE(still);
  EXPECT_FALSE(still->play);
}

TEST(command_line, refuses_every_other_use) {
  // Commands and flags are matched by case, and an option counts as wrong use when repeated, left
  // without its value or given to a command that does not take it.
  const std::vector<std::vector<std::string_view>> cases = {
      {},
      {"check"},
      {"check", "a.zip", "b.zip"},
      {"check", "a.zip", "-o", "x"},
      {"new", "a", "-o", "x"},
      {"build", "cat", "-o"},
      {"build", "-o", "x.zip"},
      {"build", "cat", "-o", "a", "-o", "b"},
      {"show", "a.zip"},
      {"CHECK", "a.zip"},
      {"--version", "check"},
      {"-v"},
      {"--HELP"},
      {"preview", "--play"},
      {"preview", "cat.zip", "wave"},
      {"preview", "--play", "cat.zip", "wave", "dance"},
      {"preview", "--play", "cat.zip", "-o", "shown"},
      {"preview", "--play", "--play", "cat.zip"},
      {"check", "--play", "cat.zip"},
  };
  for (const auto& words : cases) {
    // The first case has no words, and front() on an empty vector is undefined, so the message
    // picks a fixed text for it.
    EXPECT_FALSE(parse_command_line(words)) << (words.empty() ? "(nothing)" : words.front());
  }
}

TEST(command_line, names_every_command_in_its_usage) {
  EXPECT_EQ(usage_text(),
            "usage: lumo-pack check PACK-OR-FOLDER\n"
            "       lumo-pack load PACK\n"
            "       lumo-pack build FOLDER [-o FILE]\n"
            "       lumo-pack preview PACK-OR-FOLDER [-o FOLDER]\n"
            "       lumo-pack preview --play PACK-OR-FOLDER [STATE-OR-ACTION]\n"
            "       lumo-pack new NAME\n"
            "       lumo-pack --help | --version\n");
}

TEST(command_line, explains_each_command_when_asked) {
  const std::string help = help_text();
  EXPECT_TRUE(help.starts_with(usage_text() + "\n")) << help;
  for (const std::string command : {"check", "load", "build", "preview", "preview --play", "new"}) {
    // The line break, two spaces and trailing space tie the match to the start of an indented
    // line, so a command mentioned inside a sentence does not count.
    EXPECT_NE(help.find("\n  " + command + " "), std::string::npos) << command;
  }
  EXPECT_TRUE(version_text().starts_with("lumo-pack ")) << version_text();
  EXPECT_NE(version_text().find_first_of("0123456789"), std::string::npos) << version_text();
}

}  // namespace
}  // namespace lumo::tools
