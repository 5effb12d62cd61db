// Access of the command layer to the attribute records of entities.
#include "Gbl/gbl_int.h"

#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uik_global.h"

namespace {

// Packs a pointer into the one argument type the sas_ queries take, whether it leads to an
// attribute record or to a buffer for the answer.
Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

} // namespace

// A descriptor without geo_func counts as none, so a non-null result has that field set.
Fgeomdesc_attr *
gbl_face_desc(Face *f)
{
  if (!f || !f->a_ptr)
    return nullptr;
  auto *d = reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, arg(f->a_ptr), 0, 0, 0));
  return d && d->geo_func ? d : nullptr;
}

Egeomdesc_attr *
gbl_edge_desc(Edge *e)
{
  if (!e || !e->a_ptr)
    return nullptr;
  auto *d = reinterpret_cast<Egeomdesc_attr *>(sas_edge(GET_E_GEOMDESC, arg(e->a_ptr), 0, 0, 0));
  return d && d->geo_func ? d : nullptr;
}

// The zero preset is the answer for a null or attribute-less vertex, which a caller cannot tell
// from a vertex at the origin.
GeoPoint
gbl_vertex_xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  if (v && v->a_ptr)
    sas_vertex(GET_XYZ, arg(v->a_ptr), arg(&p), 0, 0);
  return p;
}

GeoSurfPar
gbl_vu_uv(Vertexuse *vu)
{
  GeoSurfPar p{0, 0};
  if (vu && vu->a_ptr)
    sas_vertexuse(GET_UV, arg(vu->a_ptr), arg(&p), 0, 0);
  return p;
}

void
gbl_face_box(Face *f, float box[4])
{
  box[0] = box[1] = box[2] = box[3] = 0.0f;
  if (f && f->a_ptr)
    sas_face(GET_FACE_BOX, arg(f->a_ptr), arg(box), 0, 0);
}

// A face that is null or has no attribute also gives false.
bool
gbl_is_other_side_face(Face *f)
{
  return f && f->a_ptr && sas_GetDSface(f) == sOther;
}

bool
gbl_is_other_side_edge(Edge *e)
{
  return e && e->a_ptr && sas_GetDSedge(e) == sOther;
}

bool
gbl_is_other_side_vertex(Vertex *v)
{
  return v && v->a_ptr && sas_GetDSvt(v) == sOther;
}

Model *
gbl_current_model(void)
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return m;
}

long
gbl_walk_bound(Desc_type kind)
{
  return static_cast<long>(red_pool_count(kind)) + 1;
}

// Without a message hook the text is dropped silently.
void
gbl_info(const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, text);
}
