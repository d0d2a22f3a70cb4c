/*
 * Runs write_failure_text over a table of errno values with one fixed folder, and compares the
 * whole sentence for each. EACCES and EPERM share one wording, while ENAMETOOLONG expects the C
 * library's English message, so that row depends on the message locale.
 */
#include "record/write_failure.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace lumo::record {
namespace {

TEST(write_failure, says_why_in_the_panels_language_and_names_the_folder) {
  struct failure_case {
    int code;
    const char* text;
  };
  const failure_case cases[] = {
      {ENOSPC, "磁碟已滿：/data/lumo"},
      {EDQUOT, "已用完磁碟配額：/data/lumo"},
      {EROFS, "磁碟是唯讀的：/data/lumo"},
      {EACCES, "沒有寫入權限：/data/lumo"},
      {EPERM, "沒有寫入權限：/data/lumo"},
      {ENOTDIR, "資料夾的位置上是一個檔案：/data/lumo"},
      {EIO, "磁碟讀寫錯誤：/data/lumo"},
      // The rare ones keep the system's own words.
      {ENAMETOOLONG, "File name too long：/data/lumo"},
  };
  for (const failure_case& c : cases) {
    EXPECT_EQ(write_failure_text(c.code, "/data/lumo"), c.text) << c.code;
  }
}

}  // namespace
}  // namespace lumo::record
