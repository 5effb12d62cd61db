// Handler of the geometry descriptors. The descriptors do not exist yet: until they do, every
// request takes the answer of an unanswered request.

#include "Sas/sas_int.h"

char *
sas_geomdesc(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg)
{
  sas_invalid_message("sas_geomdesc");
}
