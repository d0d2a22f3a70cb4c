#pragma once

#include "check/checked_manifest.hpp"
#include "check/finding.hpp"
#include "check/json_tree.hpp"

namespace lumo::tools {

struct manifest_walk {
  findings found;
  checked_manifest manifest;
};

// Walks the tree with the manifest reader's expectations; an object cut short by a syntax fault is
// not held to its required members. Each fault the reader would stop
// at (a wrong type, a null, a negative or out-of-range number, a member written twice or missing)
// becomes a problem worded exactly as the reader words it, in the order the reader meets them, so
// the first is the one the player shows. What has the wanted type is kept for the later rules.
manifest_walk walk_manifest(const json_node& root);

}  // namespace lumo::tools
