# What `cmake --install` puts into a prefix, for both targets: the library
# (with the import library and the .def on Windows), the headers, the host C
# API library when it is built, the command, its man page (Linux), a CMake
# package (find_package(Tarvolk): Tarvolk::Tarvolk, Tarvolk::TarvolkHost), a
# pkg-config file, the example host's source and the documents. The packages
# (cmake/Package.cmake) are made from the same rules.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TARVOLK_CONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tarvolk)
if(WIN32)
  # A Windows SDK keeps its documents and example at the top of the folder.
  set(TARVOLK_DOC_DIR .)
else()
  set(TARVOLK_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tarvolk) # the package's name
endif()

# The library and the command.
target_include_directories(Tarvolk INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(TARGETS Tarvolk EXPORT TarvolkTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES include/tarvolk.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(WIN32)
  # The import library the linker made names the plain exports, which a
  # host's stdcall references never match: dlltool's replaces it.
  find_program(TARVOLK_DLLTOOL NAMES i686-w64-mingw32-dlltool REQUIRED)
  find_program(TARVOLK_NM NAMES i686-w64-mingw32-nm REQUIRED)
  add_custom_command(TARGET Tarvolk POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DDEF=${PROJECT_SOURCE_DIR}/Tarvolk/Tarvolk.def -DNM=${TARVOLK_NM}
      -DDLLTOOL=${TARVOLK_DLLTOOL} "-DOBJECTS=$<TARGET_OBJECTS:Tarvolk>" -DDLL=$<TARGET_FILE_NAME:Tarvolk>
      -DOUTPUT=$<TARGET_LINKER_FILE:Tarvolk> -P ${CMAKE_CURRENT_LIST_DIR}/ImportLibrary.cmake
    VERBATIM)
  # The exports with the decorations a host's references carry: what dlltool
  # needs to make a working import library of its own (Tarvolk/Tarvolk.def
  # names them plain, as the DLL exports them).
  install(FILES $<TARGET_LINKER_FILE:Tarvolk>.def DESTINATION ${CMAKE_INSTALL_LIBDIR} RENAME Tarvolk.def)
endif()

# Installed, the command finds the library in the library directory.
file(RELATIVE_PATH bin_to_lib /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
set_target_properties(tarvolk PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
install(TARGETS tarvolk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

include(${CMAKE_CURRENT_LIST_DIR}/InstallHost.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ManPage.cmake)

# The toolchain file a host's CMake build for this target may use.
if(WIN32)
  install(FILES cmake/host-mingw-w64-i686.cmake DESTINATION ${TARVOLK_CONFIG_DIR}/toolchains
    RENAME mingw-w64-i686.cmake)
else()
  install(FILES cmake/linux-i386.cmake DESTINATION ${TARVOLK_CONFIG_DIR}/toolchains)
endif()

# find_package(Tarvolk)
install(EXPORT TarvolkTargets NAMESPACE Tarvolk:: DESTINATION ${TARVOLK_CONFIG_DIR})
configure_package_config_file(cmake/TarvolkConfig.cmake.in ${CMAKE_BINARY_DIR}/package/TarvolkConfig.cmake
  INSTALL_DESTINATION ${TARVOLK_CONFIG_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/TarvolkConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/TarvolkConfig.cmake ${CMAKE_BINARY_DIR}/package/TarvolkConfigVersion.cmake
  DESTINATION ${TARVOLK_CONFIG_DIR})

# pkg-config: relative to its own place, so an unpacked archive works anywhere.
file(RELATIVE_PATH TARVOLK_PC_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" TARVOLK_PC_PREFIX "${TARVOLK_PC_PREFIX}")
configure_file(cmake/tarvolk.pc.in ${CMAKE_BINARY_DIR}/package/tarvolk.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/tarvolk.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The example host's source, and the documents.
if(EXISTS ${PROJECT_SOURCE_DIR}/examples/host-c)
  install(DIRECTORY examples/host-c DESTINATION ${TARVOLK_DOC_DIR}/examples)
endif()
install(FILES examples/board.csv DESTINATION ${TARVOLK_DOC_DIR}/examples)
install(FILES README.md LICENSE CHANGELOG.md DESTINATION ${TARVOLK_DOC_DIR})
# The documents the README links to, beside it.
install(DIRECTORY docs/ DESTINATION ${TARVOLK_DOC_DIR}/docs FILES_MATCHING PATTERN "*.md" PATTERN "*.png")

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
