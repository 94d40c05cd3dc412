// Value and label list parsers: not built yet. Until they are, a list
// yields no entries, so free labels and colour-scale labels stay empty.
#include "model/scale_lists.h"

int anal_list_values(char *, float *, float *, char **, int *count, int)
{
    if (count)
        *count = 0;
    return 0;
}

int frst_anal_list_values(char *, int *count)
{
    if (count)
        *count = 0;
    return 0;
}
