#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace lumo::pack {

// Leaves new elements uninitialised: an entry buffer is sized once and then filled by the reader,
// so zeroing tens of megabytes first would only cost time.
template <class T>
struct uninitialised_allocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = uninitialised_allocator<U>;
  };
  uninitialised_allocator() = default;
  template <class U>
  uninitialised_allocator(const uninitialised_allocator<U>&) {}

  template <class U>
  void construct(U* place) {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

// The uncompressed bytes of one archive entry, owned by whoever asked for them.
using entry_bytes = std::vector<std::uint8_t, uninitialised_allocator<std::uint8_t>>;

}  // namespace lumo::pack
