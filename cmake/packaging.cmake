# The Debian package: `cpack -G DEB` in the build folder packs what `cmake --install` puts in
# place, with its library dependencies worked out from the binaries by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME ${LUMO_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "Lumo Pet Player maintainers")
set(CPACK_PACKAGE_CONTACT ${LUMO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop companion that plays character packs")
# Lines stay under 80 columns and never start with a dot, which Debian reads as markup.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Lumo Pet Player shows one animated character in a tiny frameless,\n"
  "transparent window that floats above other windows. The character comes\n"
  "from a character pack, a zip archive of sprite sheets; a sample pack is\n"
  "included. The package also holds lumo-pack, which checks a pack the way\n"
  "the player loads it.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# Without a compositing manager the transparent window shows black around the character.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "picom")
include(CPack)
