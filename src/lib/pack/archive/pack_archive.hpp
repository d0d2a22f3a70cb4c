#pragma once

#include <memory>
#include <string>

#include "result.hpp"

struct zip;

namespace lumo::pack {

// One character pack opened read-only for the length of a single load; closing it closes the file.
class pack_archive {
 public:
  explicit pack_archive(zip* archive) : archive_(archive) {}

  zip* handle() const { return archive_.get(); }

 private:
  struct closer {
    void operator()(zip* archive) const;
  };
  std::unique_ptr<zip, closer> archive_;
};

// Tests that the path names a regular file, then opens it as a ZIP archive.
result<pack_archive> open_pack_archive(const std::string& path);

}  // namespace lumo::pack
