// SPDX-License-Identifier: GPL-3.0-or-later
// Not a test: a program that stands in for the adapter's driver installer. It writes started.txt into the
// folder it was started in, with the arguments it was given, one a line, and ends.
#include <fstream>

int main(int argc, char** argv) {
    std::ofstream out("started.txt");
    out << "started\n";
    for (int i = 1; i < argc; ++i)
        out << argv[i] << '\n';
    return out ? 0 : 1;
}
