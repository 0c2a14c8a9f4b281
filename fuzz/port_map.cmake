halvex_add_fuzzer(port_map SOURCES PortMapFuzzer.cpp LIBS halvex_generator)
