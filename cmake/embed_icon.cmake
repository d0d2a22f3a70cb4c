# Script mode: turns the text drawing of the window icon into a C++ source holding its
# 32 x 32 RGBA bytes.  Usage: cmake -DICON=<pet-icon.txt> -DOUTPUT=<file.cpp> -P embed_icon.cmake
file(STRINGS "${ICON}" lines)
set(rows "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#")
    continue()
  elseif(line MATCHES "^(.) ([0-9a-fA-F][0-9a-fA-F])([0-9a-fA-F][0-9a-fA-F])([0-9a-fA-F][0-9a-fA-F])([0-9a-fA-F][0-9a-fA-F])$")
    string(HEX "${CMAKE_MATCH_1}" key)
    set("colour_${key}" "0x${CMAKE_MATCH_2},0x${CMAKE_MATCH_3},0x${CMAKE_MATCH_4},0x${CMAKE_MATCH_5},")
  else()
    list(APPEND rows "${line}")
  endif()
endforeach()
list(LENGTH rows row_count)
if(NOT row_count EQUAL 32)
  message(FATAL_ERROR "${ICON}: expected 32 rows, found ${row_count}")
endif()
set(bytes "")
foreach(row IN LISTS rows)
  string(LENGTH "${row}" width)
  if(NOT width EQUAL 32)
    message(FATAL_ERROR "${ICON}: a row is ${width} characters wide, not 32: ${row}")
  endif()
  foreach(i RANGE 31)
    string(SUBSTRING "${row}" ${i} 1 pixel)
    string(HEX "${pixel}" key)
    if(NOT DEFINED "colour_${key}")
      message(FATAL_ERROR "${ICON}: no colour for '${pixel}'")
    endif()
    string(APPEND bytes "${colour_${key}}")
  endforeach()
  string(APPEND bytes "\n")
endforeach()
set(text "// Generated from the window icon drawing; do not edit.
#include \"assets/window_icon.hpp\"

namespace lumo::assets {
namespace {
const unsigned char pixels[window_icon_bytes] = {
${bytes}};
}  // namespace

std::span<const unsigned char, window_icon_bytes> window_icon_rgba() { return pixels; }

}  // namespace lumo::assets
")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
