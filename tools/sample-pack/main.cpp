// Draws the sample character pack and writes it as a .lumopack.zip archive.
#include <iostream>

#include "pack_entries.hpp"
#include "zip_writer.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: lumo-sample-pack OUTPUT_PATH\n";
    return 2;
  }
  auto entries = lumo::sample::sample_pack_entries();
  if (!entries) {
    std::cerr << entries.error_text() << '\n';
    return 1;
  }
  if (auto written = lumo::sample::write_zip(argv[1], *entries); !written) {
    std::cerr << written.error_text() << '\n';
    return 1;
  }
  return 0;
}
