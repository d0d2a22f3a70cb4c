#include "gtk/desktop/tray_icon_pixmaps.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "gtk/glib_ownership.hpp"

namespace lumo::gtk {
namespace {

using rgba_pixel = std::array<unsigned char, 4>;

// Channels unlike each other, so that a swapped pair shows.
constexpr rgba_pixel red = {0xf0, 0x20, 0x10, 0xff};
constexpr rgba_pixel clear = {0, 0, 0, 0};
constexpr rgba_pixel faint_blue = {0x10, 0x30, 0xe0, 0x80};

// A drawing of three parts: opaque red on the left (to x = 15, off the middle so that a reduction
// to 16 blends it with its neighbour), nothing above on the right, half-transparent blue below.
rgba_pixel drawn_at(int x, int y) {
  if (x < 15) return red;
  return y < 16 ? clear : faint_blue;
}

std::array<unsigned char, assets::window_icon_bytes> drawing() {
  std::array<unsigned char, assets::window_icon_bytes> bytes{};
  for (int y = 0; y < assets::window_icon_side; ++y) {
    for (int x = 0; x < assets::window_icon_side; ++x) {
      std::copy_n(drawn_at(x, y).begin(), 4, &bytes[(y * assets::window_icon_side + x) * 4]);
    }
  }
  return bytes;
}

struct pixmap {
  int width;
  int height;
  std::vector<unsigned char> argb;

  // Back in RGBA order, from the network-order ARGB the item carries.
  rgba_pixel at(int x, int y) const {
    const unsigned char* pixel = &argb[(y * width + x) * 4];
    return {pixel[1], pixel[2], pixel[3], pixel[0]};
  }
};

std::vector<pixmap> pixmaps_of(GVariant* value) {
  glib_ptr<GVariant, g_variant_unref> owned(g_variant_ref_sink(value));
  EXPECT_TRUE(g_variant_is_of_type(owned.get(), G_VARIANT_TYPE("a(iiay)")));
  std::vector<pixmap> found;
  GVariantIter iter;
  g_variant_iter_init(&iter, owned.get());
  gint32 width = 0;
  gint32 height = 0;
  GVariant* bytes = nullptr;
  while (g_variant_iter_next(&iter, "(ii@ay)", &width, &height, &bytes)) {
    gsize size = 0;
    const auto* data =
        static_cast<const unsigned char*>(g_variant_get_fixed_array(bytes, &size, 1));
    found.push_back({width, height, std::vector<unsigned char>(data, data + size)});
    g_variant_unref(bytes);
  }
  return found;
}

bool near(const rgba_pixel& seen, const rgba_pixel& wanted, int slack = 1) {
  for (int c = 0; c < 4; ++c) {
    if (std::abs(seen[c] - wanted[c]) > slack) return false;
  }
  return true;
}

const auto drawn = drawing();
const std::vector<pixmap> pixmaps = pixmaps_of(tray_icon_pixmaps(drawn));

const pixmap& side(int wanted) {
  auto found = std::find_if(pixmaps.begin(), pixmaps.end(),
                            [&](const pixmap& one) { return one.width == wanted; });
  EXPECT_NE(found, pixmaps.end()) << wanted;
  return *found;
}

TEST(tray_icon_pixmaps, holds_every_side_square_with_four_bytes_a_pixel) {
  ASSERT_EQ(pixmaps.size(), std::size(tray_icon_sides));
  for (std::size_t i = 0; i < pixmaps.size(); ++i) {
    const int wanted = tray_icon_sides[i];
    EXPECT_EQ(pixmaps[i].width, wanted);
    EXPECT_EQ(pixmaps[i].height, wanted);
    EXPECT_EQ(pixmaps[i].argb.size(), static_cast<std::size_t>(wanted * wanted * 4));
  }
}

// The drawing's own side and twice it keep every pixel as drawn, alpha first.
TEST(tray_icon_pixmaps, keeps_the_drawing_exact_at_its_side_and_twice_it) {
  for (int wanted : {32, 64}) {
    const pixmap& one = side(wanted);
    const int block = wanted / assets::window_icon_side;
    for (int y = 0; y < wanted; ++y) {
      for (int x = 0; x < wanted; ++x) {
        ASSERT_EQ(one.at(x, y), drawn_at(x / block, y / block))
            << wanted << " at " << x << ", " << y;
      }
    }
  }
}

// Smaller sides keep each part's colour inside it; where a reduction blends the red with the
// nothing beside it, the pixel is half covered and still red, not darkened by the clear pixels.
TEST(tray_icon_pixmaps, reduces_to_the_small_sides_keeping_each_part_colour) {
  struct spot {
    int side;
    int x;
    int y;
    rgba_pixel wanted;
  };
  const spot spots[] = {
      {16, 2, 8, red},          {16, 12, 2, clear},
      {16, 12, 12, faint_blue}, {22, 3, 11, red},
      {22, 18, 4, clear},       {22, 18, 18, faint_blue},
      {24, 3, 12, red},         {24, 20, 4, clear},
      {24, 20, 20, faint_blue}, {16, 7, 2, {0xf0, 0x20, 0x10, 0x80}},
  };
  for (const spot& s : spots) {
    const rgba_pixel seen = side(s.side).at(s.x, s.y);
    EXPECT_TRUE(near(seen, s.wanted, 2))
        << s.side << " at " << s.x << ", " << s.y << ": " << int(seen[0]) << " " << int(seen[1])
        << " " << int(seen[2]) << " " << int(seen[3]);
  }
}

}  // namespace
}  // namespace lumo::gtk
