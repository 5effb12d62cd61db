// The common request numbers as the modeler's configuration header gives them.

#include "Sas/sas_config.h"
#include "sas_common_numbers.h"

#define SAS_NUMBER(name) static_cast<int>(name),
extern const int sas_common_modeler[] = {SAS_COMMON_REQUESTS(SAS_NUMBER)};
