/*
 * Loads a pack without a reference prefix and keeps only its JSON text, moved out.
 */
#include "pack/load_pack_json.hpp"

#include "pack/load_lumopack.hpp"

namespace lumo::pack {

lumo::result<std::string> load_pack_json(const std::string& path) {
  auto pack = load_lumopack(path);
  if (!pack) return std::move(pack).take_error();
  return std::move(pack->json);
}

}  // namespace lumo::pack
