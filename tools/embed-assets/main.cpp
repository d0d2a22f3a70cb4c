// Build-time tool: compresses every file of the page build into one C++ source that
// defines the embedded asset table.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "assets/zlib_codec.hpp"

namespace {

namespace fs = std::filesystem;

struct page_entry {
  std::string url_path;
  fs::path file;
};

std::vector<page_entry> list_page_files(const fs::path& root) {
  std::vector<page_entry> entries;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    // Appended rather than `"/" + path`: GCC 12 at -O3 takes that operator+ for an
    // overlapping copy (a false -Wrestrict).
    std::string url_path = "/";
    url_path += fs::relative(item.path(), root).generic_string();
    entries.push_back({std::move(url_path), item.path()});
  }
  std::ranges::sort(entries, {}, &page_entry::url_path);
  return entries;
}

std::vector<unsigned char> read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string cpp_string_literal(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

bool write_table(const fs::path& root, std::ostream& out) {
  std::vector<page_entry> entries = list_page_files(root);
  out << "// Generated from the page build; do not edit.\n"
         "#include \"assets/embedded_asset.hpp\"\n\n"
         "namespace lumo::assets {\nnamespace {\n\n";
  std::vector<std::size_t> sizes;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::vector<unsigned char> bytes = read_bytes(entries[i].file);
    sizes.push_back(bytes.size());
    auto compressed = lumo::assets::deflate_bytes(bytes);
    if (!compressed) {
      std::cerr << entries[i].file << ": " << compressed.error_text() << "\n";
      return false;
    }
    out << "const unsigned char asset_" << i << "[] = {";
    for (std::size_t b = 0; b < compressed->size(); ++b) {
      out << (b % 24 == 0 ? "\n" : "") << static_cast<int>((*compressed)[b]) << ",";
    }
    out << "\n};\n\n";
  }
  if (entries.empty()) {
    out << "}  // namespace\n\nstd::span<const embedded_asset> embedded_page_assets() "
           "{ return {}; }\n\n}  // namespace lumo::assets\n";
    return true;
  }
  out << "const embedded_asset table[] = {\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out << "    {" << cpp_string_literal(entries[i].url_path) << ", asset_" << i << ", " << sizes[i]
        << "},\n";
  }
  out << "};\n\n}  // namespace\n\nstd::span<const embedded_asset> embedded_page_assets() "
         "{ return table; }\n\n}  // namespace lumo::assets\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lumo-embed-assets <page build folder> <output .cpp>\n";
    return 2;
  }
  fs::path root = argv[1];
  if (!fs::is_directory(root)) {
    std::cerr << "lumo-embed-assets: not a folder: " << root << "\n";
    return 1;
  }
  std::ostringstream text;
  if (!write_table(root, text)) return 1;
  // Rewriting an unchanged table would rebuild the host for nothing.
  fs::path output = argv[2];
  std::ifstream previous(output, std::ios::binary);
  std::string old_text{std::istreambuf_iterator<char>(previous), std::istreambuf_iterator<char>()};
  if (old_text == text.str()) return 0;
  std::ofstream out(output, std::ios::binary);
  out << text.str();
  if (!out) {
    std::cerr << "lumo-embed-assets: cannot write " << output << "\n";
    return 1;
  }
  return 0;
}
