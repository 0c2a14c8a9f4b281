# SPDX-License-Identifier: GPL-3.0-or-later
# halvex_library(<folder> SOURCES ... [PUBLIC <targets>...] [PRIVATE <targets>...])
#
# One folder of the program as the static library halvex_<folder>. Its include directory holds that folder
# alone, so "<folder>/Header.h" is found by the folder itself and by whoever links halvex_<folder>, and by
# nobody else: an include of a folder that is not linked fails to compile. PUBLIC names what the folder's
# own headers include (its users need it too), PRIVATE what only its .cpp files use.
function(halvex_library folder)
    cmake_parse_arguments(L "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    set(target halvex_${folder})
    add_library(${target} STATIC ${L_SOURCES})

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
