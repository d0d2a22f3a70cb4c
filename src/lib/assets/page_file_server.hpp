#pragma once

#include <span>
#include <string>
#include <string_view>

#include "assets/embedded_asset.hpp"

namespace lumo::assets {

// The answer to one page file request; the body is a fresh buffer owned by the answer.
struct page_file {
  int status = 200;
  std::string content_type;
  std::string body;
};

inline constexpr std::string_view entry_document = "/index.html";

// The content type served for a URL path, chosen by its extension.
std::string_view content_type_for(std::string_view path);

// Where page calls were once sent as requests. They are script messages now; a request here is
// refused rather than answered with the entry document, which a caller would take for an answer.
inline constexpr std::string_view former_call_path = "/__bridge";

// Serves a request path from the table: query and fragment are dropped, "" and "/" mean the
// entry document, and a path that names no file is answered with the entry document too,
// so every route of the page receives the page. A path under former_call_path answers 404 with
// a text that says where calls go.
page_file serve_page_file(std::span<const embedded_asset> table, std::string_view request_path);

}  // namespace lumo::assets
