// Entry point of the stand-alone program Ardeno.
#include "app/variant.h"

#include <cstdio>

int main(int, char **)
{
    std::printf("%s: start-up not built yet\n", Ard_program_name());
    return 255;
}
