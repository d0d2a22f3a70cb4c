/*
 * Lists the entries of an open archive through libzip and puts compression and encryption numbers
 * into words for the reports. The listing takes what the archive's directory states and opens no
 * entry's data, so an entry that cannot be read can still be listed and explained.
 */
#include "check/archive_entries.hpp"

#include <zip.h>

namespace lumo::tools {
namespace {

// Zstandard's number in the ZIP format; this libzip predates its name for it.
constexpr std::uint16_t zstd_method = 93;

}  // namespace

std::vector<archive_entry> list_entries(const pack::pack_archive& archive) {
  std::vector<archive_entry> entries;
  const zip_int64_t count = zip_get_num_entries(archive.handle(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The valid bits tell which fields libzip filled in. An entry without a name is dropped, so a
    // position in the list can differ from libzip's index.
    if (zip_stat_index(archive.handle(), static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_NAME)) {
      continue;
    }
    // Fields not marked valid keep these values: method 0 reads as stored, encryption 0 as none,
    // and an empty size as unknown.
    archive_entry entry{stat.name, 0, 0, std::nullopt};
    if (stat.valid & ZIP_STAT_COMP_METHOD) entry.method = stat.comp_method;
    if (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) entry.encryption = stat.encryption_method;
    if (stat.valid & ZIP_STAT_SIZE) entry.size = stat.size;
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool has_entry(const pack::pack_archive& archive, const std::string& name) {
  // The result is an index, so 0 is a hit on the first entry and a miss is negative. Without flags
  // the match is case-sensitive.
  return zip_name_locate(archive.handle(), name.c_str(), 0) >= 0;
}

std::string method_name(std::uint16_t method) {
  switch (method) {
    case ZIP_CM_STORE:
      return "no compression (stored)";
    case ZIP_CM_DEFLATE:
      return "Deflate";
    case ZIP_CM_DEFLATE64:
      return "Deflate64";
    case ZIP_CM_IMPLODE:
      return "Implode";
    case ZIP_CM_BZIP2:
      return "bzip2";
    case ZIP_CM_LZMA:
      return "LZMA";
    case ZIP_CM_LZMA2:
      return "LZMA2";
    case zstd_method:
      return "zstd";
    case ZIP_CM_XZ:
      return "XZ";
    case ZIP_CM_PPMD:
      return "PPMd";
    case ZIP_CM_JPEG:
      return "JPEG";
    case ZIP_CM_WAVPACK:
      return "WavPack";
    default:
      return "method " + std::to_string(method);
  }
}

// No encryption has no case of its own and would read "encryption method 0", so test for
// ZIP_EM_NONE before calling.
std::string encryption_name(std::uint16_t encryption) {
  switch (encryption) {
    case ZIP_EM_TRAD_PKWARE:
      return "traditional PKWARE encryption";
    case ZIP_EM_AES_128:
      return "AES-128";
    case ZIP_EM_AES_192:
      return "AES-192";
    case ZIP_EM_AES_256:
      return "AES-256";
    default:
      return "encryption method " + std::to_string(encryption);
  }
}

}  // namespace lumo::tools
