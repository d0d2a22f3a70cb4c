/*
 * Turns bytes into padded Base64 in up to four stages, widest first: AVX2 and SSSE3 loops where
 * the processor has them, a table-driven scalar loop, then a tail that adds the padding. Each loop
 * returns the bytes it consumed, a multiple of 3, so the next stage starts on a group boundary and
 * writes at exactly done / 3 * 4. The loops load more bytes than they consume, so each stops early
 * and leaves a remainder.
 */
#include "pack/sprites/base64.hpp"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace lumo::pack {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two output characters for each 12-bit group, so three input bytes take two look-ups.
constexpr std::array<std::uint16_t, 4096> make_pair_table() {
  std::array<std::uint16_t, 4096> table{};
  for (unsigned i = 0; i < 4096; ++i) {
    // The upper six bits pick the first character and the lower six the second: entry 1 is 'A'
    // then 'B', stored as 0x4241.
    const auto first = static_cast<unsigned char>(alphabet[i >> 6]);
    const auto second = static_cast<unsigned char>(alphabet[i & 63]);
    // Stored so that a little-endian store puts `first` before `second`.
    table[i] = static_cast<std::uint16_t>(first | (second << 8));
  }
  return table;
}
constexpr auto pair_table = make_pair_table();

std::uint64_t load_big_endian_64(const std::uint8_t* in) {
  std::uint64_t value;
  std::memcpy(&value, in, sizeof value);
  // The swap puts the first input byte in the top bits, so shifting right takes groups in input
  // order.
  return __builtin_bswap64(value);
}

// Six input bytes per step from one 8-byte load; stops while 8 bytes remain readable.
std::size_t encode_scalar_blocks(const std::uint8_t* in, std::size_t size, char* out) {
  std::size_t done = 0;
  // Six bytes are consumed but eight are loaded, so eight must remain or the load would pass the
  // input's end.
  while (size - done >= 8) {
    const std::uint64_t bits = load_big_endian_64(in + done);
    const std::uint64_t chars = std::uint64_t{pair_table[(bits >> 52) & 0xFFF]} |
                                std::uint64_t{pair_table[(bits >> 40) & 0xFFF]} << 16 |
                                std::uint64_t{pair_table[(bits >> 28) & 0xFFF]} << 32 |
                                std::uint64_t{pair_table[(bits >> 16) & 0xFFF]} << 48;
    std::memcpy(out + done / 3 * 4, &chars, sizeof chars);
    done += 6;
  }
  return done;
}

#if defined(__x86_64__)
// Twelve input bytes per step: spread each 3-byte group over a 32-bit lane, split the lane into
// four 6-bit indices with two multiplies, then map index ranges to ASCII with one table shuffle.
__attribute__((target("ssse3"))) std::size_t encode_ssse3_blocks(const std::uint8_t* in,
                                                                 std::size_t size, char* out) {
  // Listed from the highest byte down: a group b0 b1 b2 becomes b1 b0 b2 b1 in memory, so the
  // lower 16-bit half reads as b0:b1 and the upper as b1:b2, each holding two whole indices.
  const __m128i spread = _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1);
  const __m128i high_mask = _mm_set1_epi32(0x0fc0fc00);
  // Keeping the high 16 bits of a product with 0x0040 shifts the lower half right by 10, and with
  // 0x0400 the upper half by 6; the first and third indices land in bytes 0 and 2.
  const __m128i high_shift = _mm_set1_epi32(0x04000040);
  const __m128i low_mask = _mm_set1_epi32(0x003f03f0);
  // The low product shifts left instead, by 4 and by 8, putting the second and fourth indices in
  // bytes 1 and 3.
  const __m128i low_shift = _mm_set1_epi32(0x01000010);
  const __m128i fifty_one = _mm_set1_epi8(51);
  const __m128i twenty_six = _mm_set1_epi8(26);
  const __m128i thirteen = _mm_set1_epi8(13);
  const __m128i offsets =
      _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                    '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
  std::size_t done = 0;
  while (size - done >= 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
    bytes = _mm_shuffle_epi8(bytes, spread);
    const __m128i high = _mm_mulhi_epu16(_mm_and_si128(bytes, high_mask), high_shift);
    const __m128i low = _mm_mullo_epi16(_mm_and_si128(bytes, low_mask), low_shift);
    const __m128i indices = _mm_or_si128(high, low);
    // Indices 0 to 51 saturate to 0, 52 to 61 give 1 to 10, 62 gives 11 and 63 gives 12; the next
    // line moves 0 to 25 on to 13. Index 5 thus uses slot 13 and becomes 'A' + 5 = 'F'.
    __m128i range = _mm_subs_epu8(indices, fifty_one);
    range = _mm_or_si128(range, _mm_and_si128(_mm_cmpgt_epi8(twenty_six, indices), thirteen));
    const __m128i chars = _mm_add_epi8(_mm_shuffle_epi8(offsets, range), indices);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done / 3 * 4), chars);
    done += 12;
  }
  return done;
}

// The same steps on two lanes: 24 input bytes, the second 12 loaded into the upper lane.
__attribute__((target("avx2"))) std::size_t encode_avx2_blocks(const std::uint8_t* in,
                                                               std::size_t size, char* out) {
  // This shuffle cannot cross 128-bit lanes, so the pattern stands twice, here written from the
  // lowest byte up.
  const __m256i spread = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0,
                                          2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
  const __m256i high_mask = _mm256_set1_epi32(0x0fc0fc00);
  const __m256i high_shift = _mm256_set1_epi32(0x04000040);
  const __m256i low_mask = _mm256_set1_epi32(0x003f03f0);
  const __m256i low_shift = _mm256_set1_epi32(0x01000010);
  const __m256i fifty_one = _mm256_set1_epi8(51);
  const __m256i twenty_six = _mm256_set1_epi8(26);
  const __m256i thirteen = _mm256_set1_epi8(13);
  const __m256i offsets =
      _mm256_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                       '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0,
                       'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                       '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
  std::size_t done = 0;
  // The upper load starts 12 bytes in and reads 16, so 28 must remain though 24 are consumed.
  while (size - done >= 28) {
    const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
    const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done + 12));
    __m256i bytes = _mm256_inserti128_si256(_mm256_castsi128_si256(lower), upper, 1);
    bytes = _mm256_shuffle_epi8(bytes, spread);
    const __m256i high = _mm256_mulhi_epu16(_mm256_and_si256(bytes, high_mask), high_shift);
    const __m256i low = _mm256_mullo_epi16(_mm256_and_si256(bytes, low_mask), low_shift);
    const __m256i indices = _mm256_or_si256(high, low);
    __m256i range = _mm256_subs_epu8(indices, fifty_one);
    range =
        _mm256_or_si256(range, _mm256_and_si256(_mm256_cmpgt_epi8(twenty_six, indices), thirteen));
    const __m256i chars = _mm256_add_epi8(_mm256_shuffle_epi8(offsets, range), indices);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + done / 3 * 4), chars);
    done += 24;
  }
  return done;
}

// Asks the processor once and keeps the answer; encode_ssse3_blocks may run only when this is
// true.
bool has_ssse3() {
  static const bool supported = __builtin_cpu_supports("ssse3");
  return supported;
}

bool has_avx2() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
}
#endif

void encode_tail(const std::uint8_t* in, std::size_t size, char* out) {
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3, out += 4) {
    const unsigned bits = in[i] << 16 | in[i + 1] << 8 | in[i + 2];
    out[0] = alphabet[bits >> 18];
    out[1] = alphabet[(bits >> 12) & 63];
    out[2] = alphabet[(bits >> 6) & 63];
    out[3] = alphabet[bits & 63];
  }
  if (size - i == 1) {
    // The absent bytes count as zero bits: 0x4D alone gives indices 19 and 16, hence "TQ==".
    const unsigned bits = in[i] << 16;
    out[0] = alphabet[bits >> 18];
    out[1] = alphabet[(bits >> 12) & 63];
    out[2] = '=';
    out[3] = '=';
  } else if (size - i == 2) {
    const unsigned bits = in[i] << 16 | in[i + 1] << 8;
    out[0] = alphabet[bits >> 18];
    out[1] = alphabet[(bits >> 12) & 63];
    out[2] = alphabet[(bits >> 6) & 63];
    out[3] = '=';
  }
}

}  // namespace

void encode_base64(const std::uint8_t* in, std::size_t size, char* out) {
  std::size_t done = 0;
#if defined(__x86_64__)
  // For 50 bytes AVX2 takes 24, SSSE3 12 and the scalar loop 12, leaving 2 for the tail: 32 + 16 +
  // 16 + 4 = 68 characters, as base64_length gives.
  if (has_avx2()) done = encode_avx2_blocks(in, size, out);
  if (has_ssse3()) done += encode_ssse3_blocks(in + done, size - done, out + done / 3 * 4);
#endif
  done += encode_scalar_blocks(in + done, size - done, out + done / 3 * 4);
  encode_tail(in + done, size - done, out + done / 3 * 4);
}

}  // namespace lumo::pack
