# tarvolk(1), made by help2man from the command's own --help and --version
# when the command is built, so the page never lags behind the options.
# Linux only: the command runs on the build machine, and Windows has no
# man pages.
if(WIN32 OR NOT TARVOLK_SANITIZE STREQUAL "")
  return()
endif()
find_program(TARVOLK_HELP2MAN help2man REQUIRED)
set(man_page ${CMAKE_BINARY_DIR}/man/tarvolk.1)
add_custom_command(OUTPUT ${man_page}.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${CMAKE_COMMAND} -E env --unset=TARVOLK_PROFILE ${TARVOLK_HELP2MAN} --no-info --section=1
    "--name=drill Excellon programs from hole lists with the Tarvolk driver" --output=${man_page}
    $<TARGET_FILE:tarvolk>
  COMMAND gzip -n -9 -f ${man_page}
  DEPENDS tarvolk
  COMMENT "Generating the man page tarvolk.1"
  VERBATIM)
add_custom_target(tarvolk-man ALL DEPENDS ${man_page}.gz)
install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
