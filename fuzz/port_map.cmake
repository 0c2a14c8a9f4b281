# SPDX-License-Identifier: GPL-3.0-or-later
halvex_add_fuzzer(port_map SOURCES PortMapFuzzer.cpp LIBS halvex_generator halvex_support)
