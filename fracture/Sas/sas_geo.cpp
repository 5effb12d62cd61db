// Base handler of the geometry level: what every GEO record answers alike.

#include "Att/att_mm.h"
#include "Sas/sas_int.h"

char *
sas_geo(Sas_message msg, Sas_arg a1, Sas_arg, Sas_arg, Sas_arg)
{
  char *record = sas_p<char>(a1);
  switch (msg) {
  case INSTANCE:
    sas_no_instance("sas_geo");
  case DELETE:
    if (record)
      att_free(record);
    return record;
  case CTXT_FREE:
  case CTXT_FULL:
    return record;
  default:
    sas_invalid_message("sas_geo");
  }
}
