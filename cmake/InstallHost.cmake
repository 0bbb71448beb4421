# The host C API (include/tarvolk_host.h, the static library TarvolkHost),
# when this tree has it. A static library does not carry the archives it
# links to, so those of our own are installed beside it, and the imported
# target and the pkg-config file name them with the C++ run time a C host
# must link.
#   sets TARVOLK_HOST_CONFIG (find_package's part) and TARVOLK_PC_LIBS
set(TARVOLK_HOST_CONFIG "")
set(TARVOLK_PC_LIBS "-lTarvolk")
if(EXISTS ${PROJECT_SOURCE_DIR}/include/tarvolk_host.h)
  install(FILES include/tarvolk_host.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endif()
if(NOT TARGET TarvolkHost)
  return()
endif()

# archives: TarvolkHost and the static libraries of ours it links, in link
# order; system: the other libraries it links (dl and the like).
function(tarvolk_static_closure target archives_out system_out)
  set(archives "")
  set(system "")
  set(queue ${target})
  set(seen "")
  while(queue)
    list(POP_FRONT queue name)
    if(name IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${name})
    get_target_property(type ${name} TYPE)
    set(links "")
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND archives ${name})
      get_target_property(links ${name} LINK_LIBRARIES)
    elseif(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${name} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "^::@")
        continue() # CMake's marker for links made from another directory
      elseif(link STREQUAL "Tarvolk" OR link MATCHES "^\\$<" OR link MATCHES "-NOTFOUND$")
        continue() # the driver is loaded at run time, not linked
      elseif(TARGET ${link})
        list(APPEND queue ${link})
      else()
        list(APPEND system ${link})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES system)
  set(${archives_out} ${archives} PARENT_SCOPE)
  set(${system_out} ${system} PARENT_SCOPE)
endfunction()

tarvolk_static_closure(TarvolkHost host_archives host_system)
install(TARGETS ${host_archives} ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The C++ run time of the archives, for a host linked by a C compiler. On
# Windows that run time is linked statically, as in our own programs, so
# that the host needs none of MinGW's DLLs: only these libraries, between
# -Bstatic and -Bdynamic, and libgcc; whatever else the host links (its
# own DLLs by -l) links as it would without us. On Linux the host gets a
# run path to the SDK's library folder, where the C API finds
# libTarvolk.so.1 when it is not beside the program.
if(WIN32)
  set(runtime -Wl,-Bstatic stdc++ pthread -Wl,-Bdynamic)
  set(runtime_options -static-libgcc)
  set(pc_driver "\${libdir}/${CMAKE_IMPORT_LIBRARY_PREFIX}Tarvolk${CMAKE_IMPORT_LIBRARY_SUFFIX}")
  set(config_options ${runtime_options})
else()
  set(runtime stdc++ m)
  set(runtime_options "-Wl,-rpath,\${libdir}")
  set(pc_driver -lTarvolk)
  set(config_options "-Wl,-rpath,\${PACKAGE_PREFIX_DIR}/${CMAKE_INSTALL_LIBDIR}")
endif()

set(locations "")
set(pc_libs "")
foreach(archive IN LISTS host_archives)
  get_target_property(output_name ${archive} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${archive})
  endif()
  list(APPEND locations "\${PACKAGE_PREFIX_DIR}/${CMAKE_INSTALL_LIBDIR}/lib${output_name}.a")
  string(APPEND pc_libs " -l${output_name}")
endforeach()
string(APPEND pc_libs " ${pc_driver}")
list(POP_FRONT locations host_location)
set(interface_libraries ${locations} ${host_system} ${runtime})
foreach(library IN LISTS host_system runtime)
  if(library MATCHES "^-")
    string(APPEND pc_libs " ${library}")
  else()
    string(APPEND pc_libs " -l${library}")
  endif()
endforeach()
foreach(option IN LISTS runtime_options)
  string(APPEND pc_libs " ${option}")
endforeach()
string(STRIP "${pc_libs}" TARVOLK_PC_LIBS)

string(CONCAT TARVOLK_HOST_CONFIG
  "add_library(Tarvolk::TarvolkHost STATIC IMPORTED)\n"
  "set_target_properties(Tarvolk::TarvolkHost PROPERTIES\n"
  "  IMPORTED_LOCATION \"${host_location}\"\n"
  "  INTERFACE_INCLUDE_DIRECTORIES \"\${PACKAGE_PREFIX_DIR}/${CMAKE_INSTALL_INCLUDEDIR}\"\n"
  "  INTERFACE_LINK_LIBRARIES \"${interface_libraries}\"\n"
  "  INTERFACE_LINK_OPTIONS \"${config_options}\")\n")
