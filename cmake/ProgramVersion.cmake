# SPDX-License-Identifier: GPL-3.0-or-later
# The program's own version, which it shows and writes to its configuration ("1.24a" of
# "1.24a 19200 baud"), read from support/ProgramInfo.h; the packages are named after it. A project
# version holds digits only.
function(halvex_program_version out)
    set(program_info ${PROJECT_SOURCE_DIR}/support/ProgramInfo.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${program_info})
    file(READ ${program_info} program_info_text)
    if(NOT program_info_text MATCHES "VersionText\\(\\) {[^}]*QStringLiteral\\(\"([^ \"]+)")
        message(FATAL_ERROR "no version in ${program_info}")
    endif()
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
