/*
 * Writes a stored and a deflated pack to a temporary folder and measures each in a child process,
 * which is this same executable started again with `--measure`. The parent then measures the
 * Base64 encoder itself. The goals are only printed: the exit status tells whether the children
 * ran through, not whether a figure met its goal.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "encoder_measurement.hpp"
#include "load_measurement.hpp"
#include "max_size_pack.hpp"
#include "pack/pack_rules.hpp"

namespace {

namespace fs = std::filesystem;
constexpr double mb = 1e6;

// Measures one pack in this process and prints its figures.
int measure(const char* variant, const char* path) {
  const lumo::bench::load_figures f = lumo::bench::measure_load(path);
  // The yardstick for a load: with 60 ms of reading and 40 ms of copying, a load of 130 ms gives a
  // ratio of 1.30.
  const double reference = f.read_seconds + f.memcpy_seconds;
  // Subtracted as doubles, since unsigned sizes would wrap round if the peak were below the
  // output, as when it is reported as 0.
  const double over_output =
      static_cast<double>(f.peak_rss_bytes) - static_cast<double>(f.output_bytes);
  std::printf("%s pack, answer of %zu bytes\n", variant, f.output_bytes);
  std::printf("  load                               %8.1f ms\n", f.load_seconds * 1e3);
  std::printf("  read the same entries + memcpy     %8.1f ms (read %.1f ms, memcpy %.1f ms)\n",
              reference * 1e3, f.read_seconds * 1e3, f.memcpy_seconds * 1e3);
  std::printf("  ratio                              %8.2f (goal <= 1.3)\n",
              f.load_seconds / reference);
  std::printf(
      "  peak RSS - answer                  %8.1f MB (goal <= largest entry %.1f MB + 32 MB)\n",
      over_output / mb, static_cast<double>(f.largest_entry_bytes) / mb);
  return 0;
}

// Runs the measurement in a fresh process, so that each variant's peak memory is its own.
int measure_in_child(const char* self, const char* variant, const fs::path& pack) {
  // Text still buffered here would otherwise come out after the child's lines.
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    execl(self, self, "--measure", variant, pack.c_str(), static_cast<char*>(nullptr));
    // Reached only when the exec failed; `_exit` leaves the parent's exit handlers and stdio
    // buffers alone in the forked copy.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal, as after an uncaught exception, has no exit status and counts as 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--measure") == 0) return measure(argv[2], argv[3]);
  const bool quick = argc == 2 && std::strcmp(argv[1], "--quick") == 0;
  if (argc > 1 && !quick) {
    std::fprintf(stderr, "usage: pack_load_bench [--quick]\n");
    return 2;
  }
  const std::size_t scale = quick ? 16 : 1;
  const std::size_t state_size = lumo::pack::state_sprite_limit / scale;
  const std::size_t action_size = lumo::pack::action_sprite_limit / scale;
  // A writable array, because `mkdtemp` replaces the X's in place.
  char pattern[] = "/tmp/lumo-pack-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path folder = pattern;
  int failures = 0;
  for (const bool deflated : {false, true}) {
    const char* variant = deflated ? "deflated" : "stored";
    const fs::path pack = folder / (std::string(variant) + ".lumopack.zip");
    lumo::bench::write_max_size_pack(pack, state_size, action_size, deflated);
    // Adds 0 or 1, so a failed variant does not keep the next from running.
    failures += measure_in_child("/proc/self/exe", variant, pack) != 0;
    fs::remove(pack);
  }
  fs::remove_all(folder);
  // Always a full-size sprite: smaller buffers stay in the cache, where memcpy runs far ahead.
  const lumo::bench::encoder_figures e =
      lumo::bench::measure_encoder(lumo::pack::state_sprite_limit);
  std::printf("Base64 %.0f MB/s, memcpy %.0f MB/s of input: ratio %.2f (goal >= 0.5)\n",
              e.base64_bytes_per_second / mb, e.memcpy_bytes_per_second / mb,
              e.base64_bytes_per_second / e.memcpy_bytes_per_second);
  return failures == 0 ? 0 : 1;
}
