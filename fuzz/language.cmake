# SPDX-License-Identifier: GPL-3.0-or-later
halvex_add_fuzzer(language SOURCES LanguageFuzzer.cpp LIBS halvex_i18n halvex_support)
