/*
 * Answers one page request from the embedded table: the path is cut down, checked against the
 * former call path, looked up, inflated and labelled with a content type. Failures come back as a
 * page_file too, with a plain text body and status 404 or 500. Nothing is kept between requests.
 */
#include "assets/page_file_server.hpp"

#include <algorithm>

#include "assets/zlib_codec.hpp"

namespace lumo::assets {
namespace {

std::string_view path_part(std::string_view request_path) {
  // When neither mark occurs, find_first_of gives npos and substr keeps the whole path;
  // "/a.js?v=1#x" becomes "/a.js".
  return request_path.substr(0, request_path.find_first_of("?#"));
}

const embedded_asset* find_asset(std::span<const embedded_asset> table, std::string_view path) {
  auto found = std::ranges::find(table, path, &embedded_asset::path);
  return found == table.end() ? nullptr : &*found;
}

page_file server_failure(std::string text) {
  return page_file{500, "text/plain; charset=utf-8", std::move(text)};
}

bool under_former_call_path(std::string_view path) {
  if (!path.starts_with(former_call_path)) return false;
  path.remove_prefix(former_call_path.size());
  // Matches whole segments only: "/__bridge" and "/__bridge/x" count, while "/__bridges" leaves
  // "s" and goes on to the ordinary lookup.
  return path.empty() || path.front() == '/';
}

}  // namespace

std::string_view content_type_for(std::string_view path) {
  if (path.ends_with(".html")) return "text/html";
  if (path.ends_with(".js")) return "text/javascript";
  if (path.ends_with(".css")) return "text/css";
  if (path.ends_with(".svg")) return "image/svg+xml";
  if (path.ends_with(".png")) return "image/png";
  return "application/octet-stream";
}

page_file serve_page_file(std::span<const embedded_asset> table, std::string_view request_path) {
  std::string_view path = path_part(request_path);
  if (under_former_call_path(path)) {
    return page_file{404, "text/plain; charset=utf-8",
                     "no page file at " + std::string(path) +
                         ": page calls reach the host as script messages, not as requests"};
  }
  if (path.empty() || path == "/") path = entry_document;
  const embedded_asset* asset = find_asset(table, path);
  if (asset == nullptr) asset = find_asset(table, entry_document);
  if (asset == nullptr) {
    return server_failure("page file not found: " + std::string(entry_document) + " (asked for " +
                          std::string(path) + ")");
  }
  auto bytes = inflate_bytes(asset->compressed, asset->size);
  if (!bytes) {
    return server_failure("page file unreadable: " + std::string(asset->path) + ": " +
                          bytes.error_text());
  }
  // The type follows the asset found, not the path asked for, so an unknown "/settings" answered
  // with the entry document goes out as text/html.
  return page_file{200, std::string(content_type_for(asset->path)), std::move(*bytes)};
}

}  // namespace lumo::assets
