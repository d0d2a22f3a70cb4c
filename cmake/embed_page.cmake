# The page build embedded into the host. LUMO_PAGE_DIST names a finished page build to
# embed as it is; left empty, page/ is built with Vite into <build>/page-dist.
set(LUMO_PAGE_DIST "" CACHE PATH "Embed this page build folder instead of building page/")

# Writes the asset table of every file under `folder` to `output`; the table is rewritten
# when one of `inputs` changes.
function(lumo_embed_folder folder output)
  get_filename_component(output_dir ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder} ${output_dir}
    COMMAND lumo-embed-assets ${folder} ${output}
    DEPENDS lumo-embed-assets ${ARGN}
    COMMENT "Embedding the page files of ${folder}"
    VERBATIM)
endfunction()

# Writes the asset table of the application's page to `output`.
function(lumo_embed_page output)
  if(LUMO_PAGE_DIST)
    file(GLOB_RECURSE page_files CONFIGURE_DEPENDS ${LUMO_PAGE_DIST}/*)
    lumo_embed_folder(${LUMO_PAGE_DIST} ${output} ${page_files})
    return()
  endif()
  set(page_source ${PROJECT_SOURCE_DIR}/page)
  set(page_dir ${PROJECT_BINARY_DIR}/page-dist)
  set(stamp ${PROJECT_BINARY_DIR}/page-dist.stamp)
  file(GLOB_RECURSE page_sources CONFIGURE_DEPENDS ${page_source}/src/*)
  file(GLOB page_configs CONFIGURE_DEPENDS ${page_source}/vite.config.*)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${page_source} -DOUT_DIR=${page_dir}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_page_build.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${page_source}/index.html ${page_source}/package-lock.json ${page_sources}
            ${page_configs} ${PROJECT_SOURCE_DIR}/cmake/embed_page_build.cmake
            ${PROJECT_SOURCE_DIR}/src/lib/bridge/services.json
            ${page_source}/scripts/generate-service-list.mjs
    COMMENT "Building the page with Vite"
    VERBATIM)
  lumo_embed_folder(${page_dir} ${output} ${stamp})
endfunction()
