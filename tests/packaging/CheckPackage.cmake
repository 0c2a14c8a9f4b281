# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build tree and looks inside it: every file in its place under /usr,
# the control fields a user's package manager reads, stripped programs, and the changelog, metadata and
# program agreeing on the version. lintian, when it is installed, must find nothing to warn about.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -G DEB -B ${WORK_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack failed: ${rc}\n${out}")
endif()
file(GLOB debs ${WORK_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package, found: ${debs}")
endif()
set(deb ${debs})
# The package's version is the one the program itself answers: "halvex 1.24a 19200 baud" is 1.24a.
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE answer RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT answer MATCHES "^halvex ([^ \n]+)")
    message(FATAL_ERROR "halvex --version answers ${rc}: ${answer}")
endif()
set(VERSION ${CMAKE_MATCH_1})
string(REPLACE "." "\\." version_pattern "${VERSION}")
get_filename_component(deb_name ${deb} NAME)
if(NOT deb_name MATCHES "^halvex_${version_pattern}-1_[a-z0-9]+\\.deb$")
    message(FATAL_ERROR "unexpected package file name: ${deb_name}")
endif()

function(control_field name out)
    execute_process(COMMAND dpkg-deb --field ${deb} ${name} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The files, with the package's prefix /usr.
execute_process(COMMAND dpkg-deb --contents ${deb} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb --contents failed: ${rc}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/InstalledFiles.cmake)
foreach(f ${HALVEX_INSTALLED_FILES})
    string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "./usr/${f}")
    if(NOT listing MATCHES " ${pattern}\n")
        message(FATAL_ERROR "not in the package: /usr/${f}\n${listing}")
    endif()
endforeach()
foreach(f ${HALVEX_NOT_INSTALLED})
    if(listing MATCHES " \\./usr/${f}\n")
        message(FATAL_ERROR "in the package, but should not be: /usr/${f}")
    endif()
endforeach()

# The control fields.
control_field(Version package_version)
if(NOT package_version STREQUAL "${VERSION}-1")
    message(FATAL_ERROR "the package is at version ${package_version}, the program at ${VERSION}")
endif()
control_field(Maintainer maintainer)
if(NOT maintainer MATCHES "^[^<]+ <[^@> ]+@[^@> ]+>$")
    message(FATAL_ERROR "the maintainer has no mail address: '${maintainer}'")
endif()
control_field(Recommends recommends)
if(NOT recommends STREQUAL "msmtp-mta | mail-transport-agent, fonts-liberation2, qt6-translations-l10n")
    message(FATAL_ERROR "reports need a mail program, captions their metric-stable faces and Qt's widgets its translations: Recommends is '${recommends}'")
endif()
# Worked out from the programs' libraries, so the Qt libraries and the C library are named with versions.
control_field(Depends depends)
foreach(library libc6 libqt6core6 libqt6widgets6 libqt6serialport6)
    if(NOT depends MATCHES "(^|, )${library} \\(>= [^)]+\\)")
        message(FATAL_ERROR "Depends does not name ${library}: '${depends}'")
    endif()
endforeach()
control_field(Description description)
string(REGEX MATCHALL "\n" description_lines "${description}")
list(LENGTH description_lines description_lines)
if(description_lines LESS 3)
    message(FATAL_ERROR "the package has no long description: '${description}'")
endif()

# The programs are stripped of their symbol tables.
file(MAKE_DIRECTORY ${WORK_DIR}/root)
execute_process(COMMAND dpkg-deb --extract ${deb} ${WORK_DIR}/root RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb --extract failed: ${rc}")
endif()
foreach(program usr/bin/halvex usr/libexec/halvex/halvex-gensim)
    execute_process(COMMAND ${READELF} --section-headers ${WORK_DIR}/root/${program} OUTPUT_VARIABLE sections
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR sections MATCHES "\\.symtab" OR sections MATCHES "\\.debug_")
        message(FATAL_ERROR "not stripped: /${program}")
    endif()
endforeach()

# The changelog's latest entry, the AppStream metadata's latest release and the manual pages' headers are
# at the program's version.
execute_process(COMMAND gzip -dc ${WORK_DIR}/root/usr/share/doc/halvex/changelog.Debian.gz
                OUTPUT_VARIABLE changelog)
if(NOT changelog MATCHES "^halvex \\(${version_pattern}-1\\) ")
    string(REGEX MATCH "^[^\n]*" first "${changelog}")
    message(FATAL_ERROR "the changelog's latest entry is not ${VERSION}-1: ${first}")
endif()
foreach(page halvex halvex-launch halvex-gensim)
    execute_process(COMMAND gzip -dc ${WORK_DIR}/root/usr/share/man/man1/${page}.1.gz OUTPUT_VARIABLE man)
    if(NOT man MATCHES "(^|\n)\\.TH [^\n]* \"Halvex ${version_pattern}\" ")
        message(FATAL_ERROR "the manual page ${page}(1) is not at version ${VERSION}")
    endif()
endforeach()
file(READ ${WORK_DIR}/root/usr/share/metainfo/org.example.halvex.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<releases>[ \t\r\n]*<release version=\"${version_pattern}\"")
    message(FATAL_ERROR "the metadata's latest release is not ${VERSION}")
endif()

# The copyright file is machine-readable and names the licence the project is under.
file(READ ${WORK_DIR}/root/usr/share/doc/halvex/copyright copyright)
# Its stanzas: the format, all files under the licence, and the licence's own text.
foreach(stanza "^Format: [^\n]+copyright-format/1\\.0/?\n"
        "\n\nFiles: \\*\nCopyright: [^\n]*Halvex developers\nLicense: GPL-3\\.0-or-later\n"
        "\n\nLicense: GPL-3\\.0-or-later\n [^\n]+\n")
    if(NOT copyright MATCHES "${stanza}")
        message(FATAL_ERROR "the copyright file lacks a stanza matching ${stanza}")
    endif()
endforeach()

if(LINTIAN)
    execute_process(COMMAND ${LINTIAN} --fail-on error,warning ${deb} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
        message(FATAL_ERROR "lintian finds fault with the package:\n${out}${err}")
    endif()
endif()
