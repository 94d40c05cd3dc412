// Build step: pack_updater <updater program> <output.cpp>. Cuts the program
// into pieces of 8192 bytes, compresses each on its own and writes the
// arrays the program embeds.
#include "pieces.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack_updater <program> <output.cpp>\n");
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "pack_updater: cannot read %s\n", argv[1]);
            return 1;
        }
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string source = ardeno_tools::pieces_source(ardeno_tools::cut_and_compress(bytes));
        std::ofstream out(argv[2], std::ios::binary);
        out << source;
        out.close();
        if (!out) {
            std::fprintf(stderr, "pack_updater: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "pack_updater: %s\n", e.what());
        return 1;
    }
    return 0;
}
