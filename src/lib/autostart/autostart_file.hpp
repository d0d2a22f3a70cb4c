#pragma once

#include <filesystem>
#include <string>

#include "result.hpp"

namespace lumo::autostart {

// The program's one entry in the user's autostart folder. It holds no state of its own:
// whether the program starts at login is whether the file is there now, since the user may
// have removed it by hand.
class autostart_file {
 public:
  autostart_file(std::filesystem::path path, std::string text);

  bool exists() const;
  // Whether the file holds this entry's text already.
  bool current() const;

  // Writes the entry, creating the folder when it is missing. A failure leaves what was
  // there as it was and gives the system's reason.
  result<void> enable() const;

  // Removes the entry and nothing else; an entry already gone is no failure.
  result<void> disable() const;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string text_;
};

}  // namespace lumo::autostart
