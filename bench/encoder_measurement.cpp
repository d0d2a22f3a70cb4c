/*
 * Fills one buffer with repeatable pseudo-random bytes, then times the Base64 encoder and a plain
 * memcpy over it. Each best time is divided into the input size, so both rates count input bytes,
 * not the longer Base64 text.
 */
#include "encoder_measurement.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pack/sprites/base64.hpp"

namespace lumo::bench {
namespace {

using clock = std::chrono::steady_clock;
constexpr int rounds = 7;

template <class Work>
double best_seconds(Work work) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    const auto start = clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(clock::now() - start).count());
  }
  return best;
}

}  // namespace

encoder_figures measure_encoder(std::size_t size) {
  std::vector<std::uint8_t> input(size);
  std::uint32_t state = 12345;
  for (std::uint8_t& byte : input) {
    state = state * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat in short cycles.
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  std::vector<char> text(pack::base64_length(size), 'x');
  std::vector<char> copy(size, 'x');
  const double base64 = best_seconds([&] { pack::encode_base64(input.data(), size, text.data()); });
  const double memcpy = best_seconds([&] {
    std::memcpy(copy.data(), input.data(), size);
    // Makes the compiler assume the copy is read, so it cannot drop the memcpy as dead work.
    asm volatile("" : : "r"(copy.data()) : "memory");
  });
  return {static_cast<double>(size) / base64, static_cast<double>(size) / memcpy};
}

}  // namespace lumo::bench
