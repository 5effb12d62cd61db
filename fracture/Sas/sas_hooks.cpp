// The attribute hooks of the kernel and the reset of the attribute layer, shared by both
// configurations: records made and released through the generic handlers, blocks converted
// around the files by the handler of their type.

#include "Sas/sas_init.h"

#include "Att/att_mm.h"
#include "Red/red_defs.h"
#include "Sas/sas_config.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_int.h"

Attr_ptr
sas_b_instance(Desc_type type, char *desc)
{
  sas_cfg_changed();
  const Sas_arg d = sas_a(desc);
  switch (type) {
  case MODEL:
    return sas_model(INSTANCE, d, 0, 0, 0);
  case REGION:
    return sas_region(INSTANCE, d, 0, 0, 0);
  case FACE:
    return sas_face(INSTANCE, d, 0, 0, 0);
  case EDGE:
    return sas_edge(INSTANCE, d, 0, 0, 0);
  case VERTEX:
    return sas_vertex(INSTANCE, d, 0, 0, 0);
  default:
    return nullptr;
  }
}

void
sas_b_delete(Desc_type type, Attr_ptr attr)
{
  sas_cfg_changed();
  if (!attr)
    return;
  const Sas_arg a = sas_a(attr);
  switch (type) {
  case MODEL:
    sas_model(DELETE, a, 0, 0, 0);
    break;
  case REGION:
    sas_region(DELETE, a, 0, 0, 0);
    break;
  case FACE:
    sas_face(DELETE, a, 0, 0, 0);
    break;
  case EDGE:
    sas_edge(DELETE, a, 0, 0, 0);
    break;
  case VERTEX:
    sas_vertex(DELETE, a, 0, 0, 0);
    break;
  case EDGEUSE:
    sas_edgeuse(DELETE, a, 0, 0, 0);
    break;
  case VERTEXUSE:
    sas_vertexuse(DELETE, a, 0, 0, 0);
    break;
  default:
    break;
  }
}

void
in_rtn(int type, char *block, int io_type)
{
  sas_convert_block(CTXT_FULL, type, block, io_type);
}

void
out_rtn(int type, char *block)
{
  sas_convert_block(CTXT_FREE, type, block, DOING_OUTPUT);
}

void
sas_init(void)
{
  att_mm_delete();
  red_mm_delete();
  att_register_io(in_rtn, out_rtn);
  att_register_bsize(sas_b_size);
  att_register_desc(sas_getdesc);
  att_instance = sas_b_instance;
  att_delete = sas_b_delete;
  sas_surf_reset();
  sas_cfg_after_reset();
}
