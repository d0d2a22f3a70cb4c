# Script mode: builds the page with Vite into OUT_DIR, installing its packages first when
# node_modules is missing or older than package-lock.json, and writing the page's service names
# from the list of bridge services.
# Usage: cmake -DPAGE_DIR=<page> -DOUT_DIR=<folder> -P embed_page_build.cmake
set(installed "${PAGE_DIR}/node_modules/.package-lock.json")
if(NOT EXISTS "${installed}" OR "${PAGE_DIR}/package-lock.json" IS_NEWER_THAN "${installed}")
  execute_process(COMMAND npm ci --no-audit --no-fund WORKING_DIRECTORY "${PAGE_DIR}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "npm ci failed in ${PAGE_DIR}")
  endif()
endif()
# The page's service names, and the documented table, follow the list of bridge services.
execute_process(COMMAND node scripts/generate-service-list.mjs WORKING_DIRECTORY "${PAGE_DIR}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "writing the service names from src/lib/bridge/services.json failed")
endif()
# Vite alone, not the type check: a type error elsewhere must not block the host.
execute_process(COMMAND npx --no-install vite build --outDir "${OUT_DIR}" --emptyOutDir --logLevel warn
                WORKING_DIRECTORY "${PAGE_DIR}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the page build failed in ${PAGE_DIR}")
endif()
