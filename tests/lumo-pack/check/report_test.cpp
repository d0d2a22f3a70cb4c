/*
 * Checks how findings become the printed report: report_text groups them under part headings, and
 * closing_line sums them up in one line.
 */
#include "check/report.hpp"

#include <gtest/gtest.h>

namespace lumo::tools {
namespace {

TEST(report, groups_findings_by_part_in_the_players_order) {
  // The parts are deliberately out of order, with the two for actions apart. The output follows
  // the order of the parts, yet "A" still precedes "w" as given.
  const findings found = {
      problem(pack_part::actions, "A", "rule a", "found a"),
      warning(pack_part::sheets, "s", {"hint"}),
      problem(pack_part::manifest, "M", "rule m", "found m"),
      warning(pack_part::actions, "w"),
  };
  EXPECT_EQ(report_text(found),
            "[manifest]\n"
            "M\n"
            "  rule: rule m\n"
            "  found: found m\n"
            "\n"
            "[sheets]\n"
            "warning: s\n"
            "  hint\n"
            "\n"
            "[actions]\n"
            "A\n"
            "  rule: rule a\n"
            "  found: found a\n"
            "warning: w\n");
}

TEST(report, counts_problems_and_warnings) {
  const finding p = problem(pack_part::archive, "p", "r", "f");
  const finding w = warning(pack_part::archive, "w");
  // The verdict comes from the separate flag, and the counts from the findings. Only a count of
  // one takes the singular, so zero reads "0 warnings".
  EXPECT_EQ(closing_line({p}, false), "1 problem, 0 warnings: the player refuses this pack\n");
  EXPECT_EQ(closing_line({p, p, w}, false),
            "2 problems, 1 warning: the player refuses this pack\n");
  EXPECT_EQ(closing_line({w, w}, true), "0 problems, 2 warnings: the player loads this pack\n");
  EXPECT_EQ(report_text({}), "");
}

}  // namespace
}  // namespace lumo::tools
