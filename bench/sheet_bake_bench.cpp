// Prints how long the host takes to bake one sprite sheet into the frames it paints (decode,
// scale to the sprite box, cut, input mask, drop shadow): the work between a sheet being asked
// for and its first frame, which a start waits for once. Not a test: run it by hand,
// `sheet_bake_bench [pack]`, by default with the sample pack of the build folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "gtk/drawing/sheet_frames.hpp"
#include "sprite/drop_shadow.hpp"
#include "sprite/sprite_store.hpp"

namespace {

constexpr int rounds = 15;

double median_bake_ms(const lumo::pack::entry_bytes& png, int box_side, int scale) {
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    const auto started = std::chrono::steady_clock::now();
    auto baked = lumo::gtk::sheet_frames::bake(png, lumo::sprite::normal_shadow, box_side, scale);
    const auto ended = std::chrono::steady_clock::now();
    if (!baked) {
      std::fprintf(stderr, "%s\n", baked.error_text().c_str());
      return -1;
    }
    times.push_back(std::chrono::duration<double, std::milli>(ended - started).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "sample/lumo-sample.lumopack.zip";
  lumo::sprite::sprite_store sprites;
  auto loaded = sprites.load(path);
  if (!loaded) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), loaded.error_text().c_str());
    return 1;
  }
  // The first bake also loads the PNG decoder and touches fresh memory, as a start's does.
  const auto& first = *sprites.find(*sprites.state_reference("idle"));
  const auto started = std::chrono::steady_clock::now();
  if (!lumo::gtk::sheet_frames::bake(first, lumo::sprite::normal_shadow, 160, 1)) return 1;
  std::printf("first bake in the process (idle, 160 x1): %.1f ms\n",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                  .count());
  std::printf("median of %d bakes of one sheet, ms\n%-10s%10s%10s%10s\n", rounds, "state", "160 x1",
              "160 x2", "320 x1");
  for (const char* state : {"idle", "walking", "sleeping", "dragging"}) {
    auto reference = sprites.state_reference(state);
    if (!reference) continue;
    const auto& png = *sprites.find(*reference);
    std::printf("%-10s%10.1f%10.1f%10.1f\n", state, median_bake_ms(png, 160, 1),
                median_bake_ms(png, 160, 2), median_bake_ms(png, 320, 1));
  }
  return 0;
}
