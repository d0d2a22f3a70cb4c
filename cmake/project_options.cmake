# Warnings and sanitizers for the project's own targets; third-party code keeps its own flags.
add_library(lumo_options INTERFACE)
target_compile_options(lumo_options INTERFACE -Wall -Wextra -Werror)
if(LUMO_SANITIZE)
  target_compile_options(lumo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(lumo_options INTERFACE -fsanitize=address,undefined)
endif()
