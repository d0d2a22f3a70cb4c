# Every library the build uses, looked up once; targets below link the imported targets.
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(RAPIDJSON REQUIRED IMPORTED_TARGET RapidJSON)
if(LUMO_BUILD_HOST)
  pkg_check_modules(LUMO_GTK REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1 x11 xext xrandr
                    dbusmenu-glib-0.4 gtk-layer-shell-0 wayland-client)
  # KDE's list of windows, the one way KWin tells who is fullscreen; its client code is generated.
  find_package(PlasmaWaylandProtocols REQUIRED)
  pkg_get_variable(LUMO_WAYLAND_SCANNER wayland-scanner wayland_scanner)
  # The toolkit alone, for lumo-pack's play window, which has no use for the rest.
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
endif()
if(LUMO_TEST)
  find_package(GTest REQUIRED)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  include(GoogleTest)
endif()
