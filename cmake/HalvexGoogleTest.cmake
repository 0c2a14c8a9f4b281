# SPDX-License-Identifier: GPL-3.0-or-later
# GoogleTest for a cross build, compiled here from Debian's googletest source package (/usr/src/googletest)
# with the build's own compiler: the targets GTest::gtest, GTest::gtest_main and GTest::gmock, as
# find_package(GTest) gives them on Linux.
set(HALVEX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source (Debian's googletest)")
if(NOT EXISTS ${HALVEX_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest source in ${HALVEX_GOOGLETEST_SOURCE}: install Debian's googletest")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
# GoogleTest is not the project's code: its own warnings are not the project's to mend.
add_subdirectory(${HALVEX_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(name gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${name})
        add_library(GTest::${name} ALIAS ${name})
    endif()
endforeach()
