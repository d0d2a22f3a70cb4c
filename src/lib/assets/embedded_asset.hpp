#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace lumo::assets {

// One page file stored compressed (zlib) in the executable, keyed by its URL path.
struct embedded_asset {
  std::string_view path;
  std::span<const unsigned char> compressed;
  std::size_t size = 0;
};

// The page files embedded at build time; defined by the generated asset table.
std::span<const embedded_asset> embedded_page_assets();

}  // namespace lumo::assets
