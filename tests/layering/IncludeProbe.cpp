// SPDX-License-Identifier: GPL-3.0-or-later
// One include, named by the probe target that compiles this file; see CMakeLists.txt beside it.
#include HALVEX_PROBE_HEADER
