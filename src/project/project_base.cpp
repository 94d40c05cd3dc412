// The project base.
#include "project/project_base.h"

ProjectBase BASE;
char MainProjName[64];
