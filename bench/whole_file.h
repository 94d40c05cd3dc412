// A whole file read into a string (empty when it cannot be read), for the
// benchmarks' small files.
#pragma once

#include <cstdio>
#include <string>

inline std::string read_whole_file(const std::string &path)
{
    std::string s;
    if (std::FILE *f = std::fopen(path.c_str(), "rb")) {
        char block[1 << 16];
        size_t got;
        while ((got = std::fread(block, 1, sizeof block, f)) > 0)
            s.append(block, got);
        std::fclose(f);
    }
    return s;
}
