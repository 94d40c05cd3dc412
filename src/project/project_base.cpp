// The project base.
#include "project/project_base.h"

ProjectBase BASE;
char MainProjName[64];

// STAND-IN(project): lists the project directories and reads the current
// project's plot index, page settings and page annotations.
void Load_base_set() {}
// STAND-IN(project): opens the project dialog in that mode.
void Plot_drawbase2(int) {}
