#include "sprite/input_mask.hpp"

#include <cstddef>
#include <map>
#include <utility>

namespace lumo::sprite {
namespace {

// Cells of a square grid, row by row.
struct cell_grid {
  int side = 0;
  std::vector<bool> cells;

  explicit cell_grid(int grid_side)
      : side(grid_side), cells(static_cast<std::size_t>(grid_side) * grid_side, false) {}
  std::vector<bool>::reference at(int x, int y) {
    return cells[static_cast<std::size_t>(y) * side + x];
  }
  bool at(int x, int y) const { return cells[static_cast<std::size_t>(y) * side + x]; }
};

cell_grid covered_cells(std::span<const argb_image> frames, int box_side, int scale) {
  cell_grid covered(box_side);
  for (const argb_image& frame : frames) {
    for (int y = 0; y < frame.height && y / scale < box_side; ++y) {
      for (int x = 0; x < frame.width && x / scale < box_side; ++x) {
        const std::uint32_t alpha =
            frame.pixels[static_cast<std::size_t>(y) * frame.width + x] >> 24;
        if (alpha > input_alpha_threshold) covered.at(x / scale, y / scale) = true;
      }
    }
  }
  return covered;
}

// A square of side 2·`input_grow_px` + 1 around every covered cell, on a grid that reaches
// `input_grow_px` beyond the box on every side; rows first, then columns.
cell_grid grown(const cell_grid& covered) {
  const int reach = input_grow_px;
  cell_grid wide(covered.side + 2 * reach);
  for (int y = 0; y < covered.side; ++y) {
    for (int x = 0; x < covered.side; ++x) {
      if (!covered.at(x, y)) continue;
      for (int dx = 0; dx <= 2 * reach; ++dx) wide.at(x + dx, y + reach) = true;
    }
  }
  cell_grid tall(wide.side);
  for (int y = 0; y < wide.side; ++y) {
    for (int x = 0; x < wide.side; ++x) {
      if (!wide.at(x, y)) continue;
      for (int dy = -reach; dy <= reach; ++dy) {
        if (y + dy >= 0 && y + dy < tall.side) tall.at(x, y + dy) = true;
      }
    }
  }
  return tall;
}

// Runs of covered cells, row by row; a run the row above had at the same columns grows
// downwards instead of starting a rectangle of its own.
std::vector<box_rectangle> rectangles_of(const cell_grid& cells, int origin) {
  std::vector<box_rectangle> done;
  std::map<std::pair<int, int>, box_rectangle> open;
  for (int y = 0; y < cells.side; ++y) {
    std::map<std::pair<int, int>, box_rectangle> row;
    for (int x = 0; x < cells.side;) {
      if (!cells.at(x, y)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < cells.side && cells.at(x, y)) ++x;
      const std::pair<int, int> run{start, x - start};
      if (auto above = open.find(run); above != open.end()) {
        ++above->second.height;
        row.emplace(run, above->second);
        open.erase(above);
      } else {
        row.emplace(run, box_rectangle{start + origin, y + origin, x - start, 1});
      }
    }
    for (auto& [run, rectangle] : open) done.push_back(rectangle);
    open = std::move(row);
  }
  for (auto& [run, rectangle] : open) done.push_back(rectangle);
  return done;
}

}  // namespace

input_mask input_mask_of(std::span<const argb_image> frames, int box_side, int scale) {
  input_mask mask;
  mask.plain = rectangles_of(grown(covered_cells(frames, box_side, scale)), -input_grow_px);
  mask.mirrored.reserve(mask.plain.size());
  for (const box_rectangle& part : mask.plain) {
    mask.mirrored.push_back({box_side - part.x - part.width, part.y, part.width, part.height});
  }
  return mask;
}

}  // namespace lumo::sprite
