# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Windows program (64-bit) on Linux with Debian's mingw-w64 (the POSIX-threads
# compilers, which std::thread and std::mutex need) against a Qt built for Windows.
#
# Qt for Windows is found in HALVEX_QT_DIR (a cache variable, or the environment variable of that name),
# by default build/qt-mingw/qt-mingw under the source tree, where scripts/qt-mingw.sh puts it. When it is
# missing there and HALVEX_MINGW_QT names a Qt archive, the archive is extracted there first. Qt's host
# tools (moc, rcc, uic) are Linux programs: QT_HOST_PATH points at Debian's own (qt6-base-dev).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HALVEX_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HALVEX_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HALVEX_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${HALVEX_MINGW}-windres)

if(NOT HALVEX_QT_DIR)
    if(DEFINED ENV{HALVEX_QT_DIR})
        set(HALVEX_QT_DIR $ENV{HALVEX_QT_DIR})
    else()
        get_filename_component(HALVEX_QT_DIR ${CMAKE_CURRENT_LIST_DIR}/../build/qt-mingw/qt-mingw ABSOLUTE)
    endif()
endif()
set(HALVEX_QT_DIR ${HALVEX_QT_DIR} CACHE PATH "Qt built for Windows (its lib/cmake/Qt6 below it)")
# CMake's compiler checks read this file again in a project of their own: they get the same Qt.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HALVEX_QT_DIR)
if(NOT EXISTS ${HALVEX_QT_DIR}/lib/cmake/Qt6/Qt6Config.cmake AND DEFINED ENV{HALVEX_MINGW_QT})
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/qt-mingw.sh --archive-only
                    RESULT_VARIABLE halvex_qt_result OUTPUT_VARIABLE halvex_qt_found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(halvex_qt_result EQUAL 0)
        set(HALVEX_QT_DIR ${halvex_qt_found} CACHE PATH "Qt built for Windows" FORCE)
    endif()
endif()
if(NOT EXISTS ${HALVEX_QT_DIR}/lib/cmake/Qt6/Qt6Config.cmake)
    message(FATAL_ERROR "No Qt for Windows in ${HALVEX_QT_DIR}: run scripts/qt-mingw.sh (it takes the archive "
                        "that HALVEX_MINGW_QT names, or else builds Qt), or set HALVEX_QT_DIR to such a Qt.")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${HALVEX_MINGW} ${HALVEX_QT_DIR})
set(CMAKE_PREFIX_PATH ${HALVEX_QT_DIR})
set(QT_HOST_PATH /usr CACHE PATH "Qt's host tools")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "where the host tools' CMake files are")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
