#pragma once

#include <string>

namespace lumo::sample {

// The sample pack's manifest.json: names, loop lengths and custom actions.
std::string sample_manifest_json();

}  // namespace lumo::sample
