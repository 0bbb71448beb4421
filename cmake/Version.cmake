# The one version number is project(Tarvolk VERSION ...); this carries it to
# the command (TARVOLK_VERSION), the Linux soname (libTarvolk.so.MAJOR) and
# the version resources of Tarvolk.dll and tarvolk.exe.
set(TARVOLK_SUMMARY "NC drill-program driver for PCB CAD/CAM hosts")

# TARVOLK_VERSION, and TARVOLK_LIBRARY_FILE, the name hosts load the
# library by: defined here once, for every target that links this.
add_library(TarvolkVersion INTERFACE)
target_compile_definitions(TarvolkVersion INTERFACE TARVOLK_VERSION="${PROJECT_VERSION}")
if(WIN32)
  target_compile_definitions(TarvolkVersion INTERFACE TARVOLK_LIBRARY_FILE="$<TARGET_FILE_NAME:Tarvolk>")
else()
  target_compile_definitions(TarvolkVersion INTERFACE TARVOLK_LIBRARY_FILE="$<TARGET_SONAME_FILE_NAME:Tarvolk>")
endif()
target_link_libraries(TarvolkHost PRIVATE $<BUILD_INTERFACE:TarvolkVersion>)
target_link_libraries(tarvolk PRIVATE TarvolkVersion)
target_link_libraries(TarvolkCli PRIVATE TarvolkVersion)

# libTarvolk.so.1.0.0, with libTarvolk.so.1 (the soname, what hosts load)
# and libTarvolk.so (what a linker looks for) beside it; on Windows the
# DLL's header carries MAJOR.MINOR as its image version: the VERSION and
# SOVERSION tarvolk_add_driver_library (CMakeLists.txt) gives the library.

# A VERSIONINFO resource (what Explorer's Properties page shows), compiled
# by windres through CMake's RC language.
function(tarvolk_version_resource target file_name description file_type)
  set(TARVOLK_RC_FILE_NAME ${file_name})
  set(TARVOLK_RC_DESCRIPTION ${description})
  set(TARVOLK_RC_FILE_TYPE ${file_type})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/version/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

if(WIN32)
  enable_language(RC)
  tarvolk_version_resource(Tarvolk Tarvolk.dll "Tarvolk NC drill-program driver" VFT_DLL)
  tarvolk_version_resource(tarvolk tarvolk.exe "Tarvolk command: drill programs from hole lists" VFT_APP)
  # The command's manifest: UTF-8 as its code page (see the file).
  set(TARVOLK_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/tarvolk.exe.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/Manifest.rc.in ${CMAKE_CURRENT_BINARY_DIR}/version/tarvolk-manifest.rc @ONLY)
  target_sources(tarvolk PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/version/tarvolk-manifest.rc)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/version/tarvolk-manifest.rc APPEND PROPERTY OBJECT_DEPENDS
                                                                                  ${TARVOLK_MANIFEST})
endif()
