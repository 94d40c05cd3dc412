// Saved formula-axis domains.
#include "axes/funct_domain.h"

FunctDomainSave funct_domain_save[12];
