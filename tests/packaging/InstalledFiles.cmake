# SPDX-License-Identifier: GPL-3.0-or-later
# What an install puts under its prefix, for the install and the package checks alike.
set(HALVEX_INSTALLED_FILES
    bin/halvex
    bin/halvex-launch
    libexec/halvex/halvex-gensim
    lib/udev/rules.d/70-halvex-prolific.rules
    share/applications/halvex.desktop
    share/metainfo/org.example.halvex.metainfo.xml
    share/icons/hicolor/scalable/apps/halvex.svg
    share/man/man1/halvex.1.gz
    share/man/man1/halvex-launch.1.gz
    share/man/man1/halvex-gensim.1.gz
    share/doc/halvex/copyright
    share/doc/halvex/changelog.Debian.gz
    share/lintian/overrides/halvex
    share/halvex/Frequencies.csv
    share/halvex/Languages/List.txt
    share/halvex/Languages/English.txt)
set(HALVEX_ICON_SIZES 16 32 48 64 128 256)
foreach(size ${HALVEX_ICON_SIZES})
    list(APPEND HALVEX_INSTALLED_FILES share/icons/hicolor/${size}x${size}/apps/halvex.png)
endforeach()
# The simulated bank is a tool for development and demonstrations: it stays off everyone's PATH.
set(HALVEX_NOT_INSTALLED bin/halvex-gensim)
