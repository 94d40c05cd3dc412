// The project base.
#include "project/project_base.h"

ProjectBase BASE;
char MainProjName[64];

// Stand-ins: see project_base.h.
void Load_base_set() {}
void Plot_drawbase2(int) {}
