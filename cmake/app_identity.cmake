# Who the application is to the desktop and to the package manager, written once for the
# host, the desktop files and the package.
set(LUMO_APP_ID app.lumo.PetPlayer)
set(LUMO_PRODUCT_NAME "Lumo Pet Player")
set(LUMO_PACKAGE_NAME lumo-pet-player)
set(LUMO_MAINTAINER "Lumo Pet Player maintainers <maintainers@users.noreply.c-seed-0aa6f18e.example>")
# No licence has been granted for the program yet.
set(LUMO_LICENSE LicenseRef-proprietary)
# The date of this version, as the Debian changelog writes it.
set(LUMO_RELEASE_DATE_RFC2822 "Thu, 17 Dec 2026 00:00:00 +0000")

# The same date as AppStream writes it: YYYY-MM-DD.
string(REGEX MATCH "^[A-Za-z]+, ([0-9]+) ([A-Za-z]+) ([0-9]+)" _ "${LUMO_RELEASE_DATE_RFC2822}")
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND month_names "${CMAKE_MATCH_2}" month_index)
math(EXPR month "${month_index} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${month}" month_digits)
string(LENGTH "${CMAKE_MATCH_1}" day_digits)
set(month_pad "")
set(day_pad "")
if(month_digits EQUAL 1)
  set(month_pad 0)
endif()
if(day_digits EQUAL 1)
  set(day_pad 0)
endif()
set(LUMO_RELEASE_DATE "${CMAKE_MATCH_3}-${month_pad}${month}-${day_pad}${CMAKE_MATCH_1}")
