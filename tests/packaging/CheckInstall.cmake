# Installs into a scratch prefix and looks at what landed there.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/halvex bin/halvex-launch share/applications/halvex.desktop share/halvex/Frequencies.csv
        lib/udev/rules.d/70-halvex-prolific.rules)
    if(NOT EXISTS ${WORK_DIR}/prefix/${f})
        message(FATAL_ERROR "not installed: ${f}")
    endif()
endforeach()

# The device rule hands every Prolific serial adapter to the user at the seat. The seat rules only read
# the tag when this rule runs before them (a number below 73).
file(STRINGS ${WORK_DIR}/prefix/lib/udev/rules.d/70-halvex-prolific.rules rules REGEX "^[^#]")
if(NOT rules MATCHES "SUBSYSTEM==\"tty\"" OR NOT rules MATCHES "ATTRS{idVendor}==\"067b\""
   OR NOT rules MATCHES "TAG\\+=\"uaccess\"")
    message(FATAL_ERROR "the device rule does not give Prolific adapters to the seat's user: ${rules}")
endif()

# The launcher seeds the user's data folder and starts the program there. A stand-in program records
# where it was started.
file(WRITE ${WORK_DIR}/prefix/bin/halvex "#!/bin/sh\npwd > \"${WORK_DIR}/started-in\"\n")
file(CHMOD ${WORK_DIR}/prefix/bin/halvex PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND env XDG_DATA_HOME=${WORK_DIR}/data ${WORK_DIR}/prefix/bin/halvex-launch RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "halvex-launch failed: ${rc}")
endif()
file(READ ${WORK_DIR}/started-in where)
string(STRIP "${where}" where)
if(NOT where STREQUAL "${WORK_DIR}/data/halvex")
    message(FATAL_ERROR "started in ${where}")
endif()
if(NOT EXISTS ${WORK_DIR}/data/halvex/Frequencies.csv)
    message(FATAL_ERROR "the data folder was not seeded with the sample catalogue")
endif()
