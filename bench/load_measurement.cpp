#include "load_measurement.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "max_size_pack.hpp"
#include "pack/archive/read_entry.hpp"
#include "pack/huge_pages.hpp"
#include "pack/load_pack_json.hpp"
#include "pack/pack_rules.hpp"

namespace lumo::bench {
namespace {

using clock = std::chrono::steady_clock;
constexpr int rounds = 3;

double seconds_since(clock::time_point start) {
  return std::chrono::duration<double>(clock::now() - start).count();
}

// The highest resident set size of this process so far.
std::size_t peak_rss_bytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

// Reads the file once so that both timed runs find it in the page cache.
void warm_page_cache(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> chunk(1 << 20);
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()))) {
  }
}

// Reads the entries the loader reads, each released before the next, as the loader does.
std::size_t read_pack_entries(const std::string& path) {
  auto archive = pack::open_pack_archive(path);
  if (!archive) throw std::runtime_error(archive.error_text());
  std::size_t largest = 0;
  for (const pack::state_rule& state : pack::sprite_states) {
    const auto bytes =
        pack::read_entry(*archive, pack::state_sprite_path(state.name), pack::state_sprite_limit);
    if (!bytes) throw std::runtime_error(bytes.error_text());
    largest = std::max(largest, bytes->size());
  }
  for (const char* id : max_size_pack_action_ids) {
    const auto bytes =
        pack::read_entry(*archive, pack::action_sprite_path(id), pack::action_sprite_limit);
    if (!bytes) throw std::runtime_error(bytes.error_text());
    largest = std::max(largest, bytes->size());
  }
  return largest;
}

// Copies the text into fresh memory of the kind the loader writes its answer into.
void copy_into_fresh_memory(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size()));
  if (copy == nullptr) throw std::runtime_error("out of memory");
  pack::advise_huge_pages(copy, text.size());
  std::memcpy(copy, text.data(), text.size());
  asm volatile("" : : "r"(copy) : "memory");
  std::free(copy);
}

}  // namespace

load_figures measure_load(const std::string& path) {
  warm_page_cache(path);
  load_figures figures;
  figures.load_seconds = figures.read_seconds = figures.memcpy_seconds = 1e9;
  std::string answer;
  // The machine is shared, so each time is the best of a few rounds; the peak memory is taken
  // after the first load, before anything else has run.
  for (int round = 0; round < rounds; ++round) {
    answer.clear();
    answer.shrink_to_fit();
    const auto load_start = clock::now();
    auto json = pack::load_pack_json(path);
    figures.load_seconds = std::min(figures.load_seconds, seconds_since(load_start));
    if (!json) throw std::runtime_error(json.error_text());
    if (round == 0) figures.peak_rss_bytes = peak_rss_bytes();
    answer = std::move(json).value();
  }
  figures.output_bytes = answer.size();
  for (int round = 0; round < rounds; ++round) {
    const auto read_start = clock::now();
    figures.largest_entry_bytes = read_pack_entries(path);
    figures.read_seconds = std::min(figures.read_seconds, seconds_since(read_start));
    const auto copy_start = clock::now();
    copy_into_fresh_memory(answer);
    figures.memcpy_seconds = std::min(figures.memcpy_seconds, seconds_since(copy_start));
  }
  return figures;
}

}  // namespace lumo::bench
