#pragma once

#include <cstddef>
#include <string>

namespace lumo::bench {

struct load_figures {
  double load_seconds = 0;
  double read_seconds = 0;
  double memcpy_seconds = 0;
  std::size_t output_bytes = 0;
  std::size_t largest_entry_bytes = 0;
  std::size_t peak_rss_bytes = 0;
};

// Loads the pack once, then reads the same entries and copies a buffer of the output's size, in
// this process; meant to run in a fresh process so the peak memory belongs to the load alone.
load_figures measure_load(const std::string& path);

}  // namespace lumo::bench
