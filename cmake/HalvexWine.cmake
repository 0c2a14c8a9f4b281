# SPDX-License-Identifier: GPL-3.0-or-later
# A cross-built Windows program runs here under Wine: CTest and GoogleTest start every test executable
# through build/<preset>/wine-run, which finds Qt's DLLs and the mingw runtime for it.
find_program(HALVEX_WINE wine)
if(NOT HALVEX_WINE)
    message(WARNING "wine not found: the Windows tests are built but cannot run here")
    return()
endif()
# Where the mingw runtime DLLs (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll) are.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE halvex_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                OUTPUT_VARIABLE halvex_winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(HALVEX_MINGW_RUNTIME_DIR ${halvex_libstdcxx} DIRECTORY)
get_filename_component(HALVEX_WINPTHREAD_DIR ${halvex_winpthread} DIRECTORY)
# Qt's offscreen platform on Windows reads its fonts from one folder of font files, not from the system:
# the tests get the Liberation faces, which the program's fonts fall back to on Linux too.
find_path(HALVEX_TEST_FONT_DIR LiberationMono-Regular.ttf
          PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                WORLD_EXECUTE
               @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
