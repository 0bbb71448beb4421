# 32-bit Windows with MinGW-w64; programs run under Wine.
include(${CMAKE_CURRENT_LIST_DIR}/host-mingw-w64-i686.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
# The POSIX-thread flavour of the run time has the std::mutex GoogleTest needs;
# linking it statically keeps every program free of MinGW's own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
