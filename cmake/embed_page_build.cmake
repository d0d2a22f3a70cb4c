# Script mode: builds the page with Vite into OUT_DIR, installing its packages first when
# node_modules is missing or older than package-lock.json.
# Usage: cmake -DPAGE_DIR=<page> -DOUT_DIR=<folder> -P embed_page_build.cmake
set(installed "${PAGE_DIR}/node_modules/.package-lock.json")
if(NOT EXISTS "${installed}" OR "${PAGE_DIR}/package-lock.json" IS_NEWER_THAN "${installed}")
  execute_process(COMMAND npm ci --no-audit --no-fund WORKING_DIRECTORY "${PAGE_DIR}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "npm ci failed in ${PAGE_DIR}")
  endif()
endif()
# Vite alone, not the type check: a type error elsewhere must not block the host.
execute_process(COMMAND npx --no-install vite build --outDir "${OUT_DIR}" --emptyOutDir --logLevel warn
                WORKING_DIRECTORY "${PAGE_DIR}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the page build failed in ${PAGE_DIR}")
endif()
