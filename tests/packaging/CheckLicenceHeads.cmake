# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the project names its licence in its first lines.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cmake ${SOURCE_DIR}/CMakeLists.txt ${SOURCE_DIR}/*.sh
     ${SOURCE_DIR}/*.awk ${SOURCE_DIR}/*.py)
list(APPEND sources packaging/halvex-launch scripts/demo-sendmail)
set(missing "")
foreach(source ${sources})
    if(source MATCHES "^build/" OR source MATCHES "/\\.")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} head LIMIT_COUNT 3)
    if(NOT head MATCHES "SPDX-License-Identifier: GPL-3\\.0-or-later")
        list(APPEND missing ${source})
    endif()
endforeach()
if(missing)
    list(JOIN missing "\n  " list)
    message(FATAL_ERROR "no licence line at the head of:\n  ${list}")
endif()
