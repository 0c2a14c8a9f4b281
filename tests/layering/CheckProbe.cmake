# SPDX-License-Identifier: GPL-3.0-or-later
# Builds one include probe of BUILD_DIR and checks the outcome: EXPECT=refused wants the build to stop
# because HEADER is not found; EXPECT=allowed wants it to compile.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" header_pattern "${HEADER}")
if(EXPECT STREQUAL "refused")
    if(result EQUAL 0)
        message(FATAL_ERROR "${TARGET} compiled: ${HEADER} is reachable without linking its library")
    endif()
    # g++: "HEADER: No such file or directory"; clang++: "'HEADER' file not found".
    if(NOT output MATCHES "${header_pattern}(: No such file or directory|' file not found)")
        message(FATAL_ERROR "${TARGET} failed, but not for want of ${HEADER}:\n${output}")
    endif()
    message(STATUS "${TARGET}: ${HEADER} not found, as it should be")
elseif(EXPECT STREQUAL "allowed")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${TARGET} does not compile although it links what it includes:\n${output}")
    endif()
    message(STATUS "${TARGET}: ${HEADER} found")
else()
    message(FATAL_ERROR "EXPECT must be refused or allowed, not '${EXPECT}'")
endif()
