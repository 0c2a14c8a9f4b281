# SPDX-License-Identifier: GPL-3.0-or-later
# halvex_library(<folder> SOURCES ... [PLATFORM <seams>...] [PUBLIC <targets>...] [PRIVATE <targets>...])
#
# One folder of the program as the static library halvex_<folder>. Its include directory holds that folder
# alone, so "<folder>/Header.h" is found by the folder itself and by whoever links halvex_<folder>, and by
# nobody else: an include of a folder that is not linked fails to compile. PUBLIC names what the folder's
# own headers include (its users need it too), PRIVATE what only its .cpp files use. PLATFORM names the
# folder's seams to the system, each one source file per platform (see halvex_platform_sources).
function(halvex_library folder)
    cmake_parse_arguments(L "" "" "SOURCES;PLATFORM;PUBLIC;PRIVATE" ${ARGN})
    set(target halvex_${folder})
    add_library(${target} STATIC ${L_SOURCES})
    halvex_platform_sources(${target} ${L_PLATFORM})

    # build/include/<folder>/<folder> is the source folder itself (a symbolic link), so a new header is seen
    # at once. Where no link can be made, each header gets a one-line forwarder instead; the glob re-runs
    # on every build, so a new header is picked up there too.
    set(root ${CMAKE_BINARY_DIR}/include/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC RESULT link_result)
    if(NOT link_result EQUAL 0)
        file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
        foreach(header ${headers})
            file(CONFIGURE OUTPUT ${root}/${folder}/${header}
                 CONTENT "#include \"${CMAKE_CURRENT_SOURCE_DIR}/${header}\"\n")
        endforeach()
    endif()

    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
    target_link_libraries(${target} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
endfunction()

# halvex_platform_sources(<target> <seams>...)
#
# The code that talks to the operating system lives in files of its own, one a platform: the seam Foo is
# FooPosix.cpp on Linux and FooWin32.cpp on Windows, beside the shared Foo.cpp (when there is one), so
# that no other file needs to know which system it is built for. HALVEX_PLATFORM says which: Posix or Win32.
if(WIN32)
    set(HALVEX_PLATFORM Win32)
else()
    set(HALVEX_PLATFORM Posix)
endif()
function(halvex_platform_sources target)
    foreach(seam ${ARGN})
        target_sources(${target} PRIVATE ${seam}${HALVEX_PLATFORM}.cpp)
    endforeach()
endfunction()
