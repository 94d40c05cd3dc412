// Time of the command-language passes over a command text holding one data
// block of a million lines: the line reader skips the block in the print
// and main passes, the block pass copies it to its file. Each doubling of
// the block should about double the time.
#include "command/alias.h"
#include "command/command.h"
#include "command/lexer.h"

#include <chrono>
#include <cstdio>
#include <string>

static double run_once(const std::string &text)
{
    auto t0 = std::chrono::steady_clock::now();
    FROMNET = 1;
    for (auto pass : {Ftr_Get_file_read_block, Ftr_Get_file_read}) {
        DATANET = text.c_str();
        pass(nullptr);
    }
    FROMNET = 0;
    Ftr_clear_alias();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int main()
{
    for (int lines : {250000, 500000, 1000000}) {
        std::string text = "DataBlock big <<\n";
        for (int i = 0; i < lines; ++i)
            text += std::to_string(i) + " " + std::to_string(i * 0.5) + "\n";
        text += ">>\n";
        std::printf("%8d lines: %.3f s\n", lines, run_once(text));
    }
}
