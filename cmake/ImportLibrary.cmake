# Makes Tarvolk.dll's import library for hosts that link to it. The exports
# are stdcall, so a host's compiler refers to them decorated (_DrillHole@12)
# while the DLL exports the plain names of Tarvolk.def; an import library
# made by dlltool --kill-at from the decorated names joins the two. The
# decorations are read from the compiled exports, so none is written twice.
#   cmake -DDEF=... -DNM=... -DDLLTOOL=... -DOBJECTS=a;b -DDLL=Tarvolk.dll -DOUTPUT=libTarvolk.dll.a -P ImportLibrary.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${DEF} lines)
list(FIND lines "EXPORTS" at)
math(EXPR first "${at} + 1")
list(SUBLIST lines ${first} -1 names)
list(TRANSFORM names STRIP)
list(FILTER names EXCLUDE REGEX "^$")

execute_process(COMMAND ${NM} --defined-only ${OBJECTS} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${OBJECTS}")
endif()
set(decorated "")
foreach(name IN LISTS names)
  if(NOT symbols MATCHES " T _(${name}@[0-9]+)\n")
    message(FATAL_ERROR "no stdcall symbol for the export ${name} in ${OBJECTS}")
  endif()
  string(APPEND decorated "    ${CMAKE_MATCH_1}\n")
endforeach()

# Installed as lib/Tarvolk.def, for a host that makes its own import library.
set(decorated_def ${OUTPUT}.def)
file(WRITE ${decorated_def} "; The exports with their stdcall decorations, for an import library:\n"
  ";   dlltool --kill-at --input-def Tarvolk.def --dllname ${DLL} --output-lib libTarvolk.dll.a\n"
  "LIBRARY ${DLL}\nEXPORTS\n${decorated}")
execute_process(COMMAND ${DLLTOOL} --input-def ${decorated_def} --dllname ${DLL} --kill-at --output-lib ${OUTPUT}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${DLLTOOL} could not make ${OUTPUT}")
endif()
