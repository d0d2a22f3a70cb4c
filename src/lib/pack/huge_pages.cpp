#include "pack/huge_pages.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace lumo::pack {
namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;
constexpr std::size_t worth_advising = std::size_t{4} << 20;

}  // namespace

void advise_huge_pages(void* buffer, std::size_t size) {
  if (size < worth_advising) return;
  const auto start = reinterpret_cast<std::uintptr_t>(buffer);
  const std::uintptr_t first = (start + huge_page - 1) & ~(huge_page - 1);
  const std::uintptr_t last = (start + size) & ~(huge_page - 1);
  if (last <= first) return;
  // The advice only covers whole huge pages inside the buffer, so no neighbour is touched.
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace lumo::pack
