# The desktop install and its Debian package: `cmake --install build/release --prefix DIR` gives
# bin/gleaner, share/gleaner/assets (where the binary looks for them, ResourceStore::FindRoot),
# the desktop entry and its icons; `cpack -G DEB` in the build folder (scripts/package) packs
# the same tree for /usr.
install(TARGETS gleaner RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/gleaner/assets PATTERN README.md EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/gleaner.desktop DESTINATION share/applications)
foreach(size 192 512)
  install(FILES ${CMAKE_SOURCE_DIR}/web/icons/icon-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME gleaner.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gleaner)
set(CPACK_PACKAGE_VENDOR "Gleaner")
set(CPACK_PACKAGE_CONTACT "Gleaner developers <gleaner@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Portrait 3D level game: steer a collector, gather stars, dodge hazards")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # gleaner_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)   # the libraries' packages, from dpkg-shlibdeps
# SDL opens GL and EGL at run time, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl1, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
