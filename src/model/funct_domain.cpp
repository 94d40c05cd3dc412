// Saved formula-axis domains.
#include "model/funct_domain.h"

FunctDomainSave funct_domain_save[12];
