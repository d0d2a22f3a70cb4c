/*
 * Maps an error number to a short reason and joins the folder to it, with errors that call for the
 * same explanation sharing one text.
 */
#include "record/write_failure.hpp"

#include <cerrno>
#include <system_error>

namespace lumo::record {
namespace {

std::string reason(int code) {
  switch (code) {
    case ENOSPC:
      return "磁碟已滿";
    case EDQUOT:
      return "已用完磁碟配額";
    case EROFS:
      return "磁碟是唯讀的";
    case EACCES:
    case EPERM:
      return "沒有寫入權限";
    case ENOTDIR:
    case EEXIST:
      return "資料夾的位置上是一個檔案";
    case EIO:
      return "磁碟讀寫錯誤";
    default:
      // Other numbers fall back to the standard library's own message.
      return std::generic_category().message(code);
  }
}

}  // namespace

std::string write_failure_text(int code, const std::filesystem::path& folder) {
  return reason(code) + "：" + folder.string();
}

}  // namespace lumo::record
