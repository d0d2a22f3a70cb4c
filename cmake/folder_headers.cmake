# Each folder of src/lib builds into one target that hands its users its own headers and no
# others: the target's include folder in the build tree holds a link to that one source folder,
# so "gtk/…" is found only by code whose target links the gtk/ target.
function(lumo_folder_headers target folder)
  set(include_dir ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${include_dir})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/lib/${folder} ${include_dir}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${include_dir})
endfunction()

# The result type every folder returns its failures in.
add_library(lumo_result INTERFACE)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/include/result)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/lib/result.hpp ${PROJECT_BINARY_DIR}/include/result/result.hpp
     SYMBOLIC)
target_include_directories(lumo_result INTERFACE ${PROJECT_BINARY_DIR}/include/result)
