# CPack, from the install rules: on Windows tarvolk-VERSION-win32.zip (the
# DLL, the command, headers, import library, .def, example host, documents);
# on Linux tarvolk-VERSION-linux-i386.tar.gz and a Debian package for i386.
# scripts/package makes them.
set(CPACK_PACKAGE_NAME tarvolk)
set(CPACK_PACKAGE_VENDOR "The Tarvolk developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TARVOLK_SUMMARY}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME tarvolk-${PROJECT_VERSION}-win32)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_PACKAGE_FILE_NAME tarvolk-${PROJECT_VERSION}-linux-i386)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Tarvolk developers")
  set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The Tarvolk library writes Excellon drill programs for CAD/CAM hosts that\nload it; the tarvolk command drills a board from a hole list. With the\nheaders, a CMake package and a pkg-config file for host developers.")
  # dpkg-shlibdeps reads the i386 libraries' own packages for the versions.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
