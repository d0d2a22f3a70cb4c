#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pack/pack_rules.hpp"

// Every text the player shows when it refuses a pack, written once. The loader fails with them,
// and the pack author's tool prints them as they are, so an author sees in the tool exactly what
// the player would say.
namespace lumo::pack {

// Opening the file.
inline std::string pack_not_found_text() { return "找不到 LumoPack 檔案，請重新匯入。"; }
inline std::string cannot_open_text(std::string_view reason) {
  return "無法開啟角色包：" + std::string(reason);
}
inline std::string not_zip_text(std::string_view reason) {
  return "不是有效的 ZIP 角色包：" + std::string(reason);
}
inline std::string too_many_entries_text(std::uint64_t count) {
  return not_zip_text("the central directory lists " + std::to_string(count) +
                      " entries, more than the " + std::to_string(most_archive_entries) +
                      " a pack may hold");
}

// Reading one entry.
inline std::string missing_entry_text(std::string_view name) {
  return "角色包缺少必要檔案：" + std::string(name);
}
inline std::string too_large_text(std::string_view name) {
  return "檔案超過允許大小：" + std::string(name);
}
inline std::string read_failure_text(std::string_view name, std::string_view reason) {
  return "讀取 " + std::string(name) + " 失敗：" + std::string(reason);
}

// manifest.json; a format fault's description ends with its line and column.
inline std::string manifest_format_text(std::string_view description) {
  return std::string(manifest_entry) + " 格式錯誤：" + std::string(description);
}
inline std::string unsupported_schema_text(std::string_view version) {
  return "目前只支援 LumoPack 1.x，這份角色包是 " + std::string(version);
}
inline std::string package_name_text() {
  return "角色包 package_name 只能使用小寫英文字母、數字、底線和連字號";
}

// Sprite sheets.
inline std::string not_png_text(std::string_view name) {
  return std::string(name) + " 不是有效的 PNG 圖片";
}
inline std::string sheet_size_text(std::string_view name, std::uint32_t width,
                                   std::uint32_t height) {
  const std::string side = std::to_string(sheet_side);
  return std::string(name) + " 尺寸須為 " + side + " × " + side + "，收到 " +
         std::to_string(width) + " × " + std::to_string(height);
}

// Custom actions.
inline std::string too_many_actions_text() {
  return "自訂動作最多支援 " + std::to_string(most_custom_actions) + " 個";
}
inline std::string action_id_text(std::string_view id) {
  return "自訂動作識別碼格式不正確：" + std::string(id);
}
inline std::string duplicate_action_id_text(std::string_view id) {
  return "自訂動作識別碼重複：" + std::string(id);
}
inline std::string action_name_text(std::string_view id) {
  return "自訂動作名稱無效：" + std::string(id);
}
inline std::string action_playback_text(std::string_view id) {
  return "自訂動作播放方式無效：" + std::string(id);
}
inline std::string action_duration_text(std::string_view id) {
  return "自訂動作播放時間超出範圍：" + std::string(id);
}
inline std::string action_sprite_path_text(std::string_view id) {
  return "自訂動作圖片路徑不正確：" + std::string(id);
}
inline std::string action_sprites_total_text() {
  return "自訂動作圖片總大小超過 " + std::to_string(action_sprites_total_limit / mebibyte) + " MiB";
}

}  // namespace lumo::pack
