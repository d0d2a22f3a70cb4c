// The manifest reader alone, on any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pack/manifest/manifest_reader.hpp"

// Hands the raw bytes to the reader as a view without a terminating null, and aborts when a
// refusal carries no error text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto manifest =
      lumo::pack::read_manifest(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!manifest && manifest.error_text().empty()) std::abort();
  return 0;
}
