/*
 * Explains why the player could not get an entry by its name, trying the closest match first: the
 * exact name, then one that differs only in case, then the same name inside a folder. Call it only
 * after the entry could not be had, since an exact match with no other oddity is described as one
 * whose data cannot be opened.
 */
#include "check/entry_diagnosis.hpp"

#include <zip.h>

#include <algorithm>

namespace lumo::tools {
namespace {

// Changes only A to Z, so the result does not depend on the locale and the bytes of UTF-8 letters
// stay as they are.
std::string lower_ascii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

std::string missing_entry_found(const std::vector<archive_entry>& entries, std::string_view name) {
  // The loader takes the first entry of a name, as libzip finds it.
  const auto exact = std::ranges::find(entries, name, &archive_entry::name);
  if (exact != entries.end()) {
    if (exact->encryption != ZIP_EM_NONE) {
      return std::string(name) + " is encrypted (" + encryption_name(exact->encryption) +
             "); the player reads no encrypted entry";
    }
    if (exact->method != ZIP_CM_STORE && exact->method != ZIP_CM_DEFLATE) {
      return std::string(name) + " is compressed with " + method_name(exact->method) +
             "; the player reads only stored and Deflate entries";
    }
    return std::string(name) +
           " is listed, but its data cannot be opened (an unknown size or a "
           "damaged local header)";
  }
  const std::string lower = lower_ascii(name);
  for (const archive_entry& entry : entries) {
    // Exact matches have returned by now, so equality here means a difference in case, as with
    // "Manifest.json" for "manifest.json".
    if (lower_ascii(entry.name) == lower) {
      return entry.name + ": names are case-sensitive";
    }
  }
  // Built by appending: g++ 12 at -O3 misreads "/" + std::string as an overlapping copy.
  std::string tail(1, '/');
  tail += name;
  for (const archive_entry& entry : entries) {
    // The slash in front makes the match begin at a whole path part: "cat/manifest.json" fits,
    // "old-manifest.json" does not.
    if (entry.name.ends_with(tail)) {
      return entry.name +
             ": the player looks at the root of the archive; zip the folder's "
             "contents, not the folder";
    }
  }
  return "no entry of that name";
}

}  // namespace lumo::tools
