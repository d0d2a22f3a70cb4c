#pragma once

#include <cstddef>

namespace lumo::bench {

struct encoder_figures {
  double base64_bytes_per_second = 0;
  double memcpy_bytes_per_second = 0;
};

// Input bytes per second of the Base64 encoder and of memcpy over the same buffer, each the best of
// several rounds into memory that is already mapped.
encoder_figures measure_encoder(std::size_t size);

}  // namespace lumo::bench
