#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that Halvex needs to build, test and run, but only those that are missing.
# Sourced by run.sh and test.sh; takes the package names as arguments.
halvex_ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local run=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            run=(sudo)
        elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
            run=(sudo)
        else
            echo "Halvex needs these Debian packages, which are not installed:" >&2
            echo "  ${missing[*]}" >&2
            echo "Install them as root (apt-get install -y ${missing[*]}) and run this again." >&2
            return 1
        fi
    fi
    echo "Installing missing packages: ${missing[*]}"
    "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
    "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" || return 1
}

# What every build needs (Qt's private headers for the window tests alone, which tell Qt that a screen
# reader is listening; qt6-translations-l10n: Qt's own words in the operator's language).
HALVEX_BUILD_PACKAGES=(cmake g++ clang make pkg-config qt6-base-dev qt6-serialport-dev libgl-dev libgtest-dev
                       libgmock-dev libbenchmark-dev locales-all msmtp python3-aiosmtpd desktop-file-utils
                       fonts-liberation2 qt6-svg-dev dpkg-dev qt6-base-private-dev
                       qt6-translations-l10n)
# What the tests need besides: the checkers of the Debian package and of its AppStream metadata, and what
# reads the program as a screen reader does (a private X server and D-Bus session, the AT-SPI bus and
# registry, Python's AT-SPI bindings, and xdotool for keys and clicks).
HALVEX_TEST_PACKAGES=(lintian appstream xvfb dbus-daemon at-spi2-core python3-pyatspi xdotool)
