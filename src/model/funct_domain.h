// Formula-axis domains saved by the interactive zoom, per window number.
#pragma once

#include <cstdint>

struct FunctDomainSave {
    int32_t flag;              // 1 while domains are saved
    float x1, x2, y1, y2;      // -8421 unset
};

extern FunctDomainSave funct_domain_save[12];
