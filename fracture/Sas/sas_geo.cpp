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

bool
sas_bc_add(int32_t *num_bc, int32_t *bc_num, int32_t number)
{
  if (*num_bc >= SAS_MAX_BC || *num_bc < 0)
    return false;
  bc_num[*num_bc] = number;
  ++*num_bc;
  return true;
}

void
sas_bc_del(int32_t *num_bc, int32_t *bc_num, int32_t number)
{
  int kept = 0;
  for (int i = 0; i < SAS_MAX_BC; i++)
    if (bc_num[i] != number && bc_num[i] != -1)
      bc_num[kept++] = bc_num[i];
  *num_bc = kept;
  for (int i = kept; i < SAS_MAX_BC; i++)
    bc_num[i] = -1;
}

int32_t
sas_bc_get(const int32_t *bc_num, intptr_t index)
{
  return index >= 0 && index < SAS_MAX_BC ? bc_num[index] : -1;
}

void
sas_bc_clear(int32_t *num_bc, int32_t *bc_num)
{
  *num_bc = 0;
  for (int i = 0; i < SAS_MAX_BC; i++)
    bc_num[i] = -1;
}
