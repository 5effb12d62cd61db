// Midside-node positions and node normals of the mesh level.

#include "Red/red_adj.h"
#include "Red/red_locate.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_int.h"
#include "Sas/sas_msh.h"
#include "Sas/sas_parent.h"
#include "Sas/sas_sgquery.h"

namespace {

// A vertex counts as lying on a crack front when it is a crack tip or a front-boundary vertex.
bool
on_front(Vertex *v)
{
  return sas_VtIsTip(v) || sas_GetDCvt(v) == vFrntBdry;
}

// Weight of the first end: the quarter point lies next to the one end on the front.
float
first_weight(Vertex *a, Vertex *b)
{
  const bool fa = on_front(a), fb = on_front(b);
  if (fa == fb)
    return 0.5f;
  return fa ? 0.75f : 0.25f;
}

// The first use of v, in its use ring, that lies on f; null when there is none.
Vertexuse *
use_on_face(Vertex *v, Face *f)
{
  Vertexuse *vu = nullptr;
  if (!v || !f || !red_chk_vuonface(v, f, &vu))
    return nullptr;
  return vu;
}

bool
use_uv(Vertexuse *vu, GeoSurfPar *par)
{
  if (!vu || !vu->a_ptr)
    return false;
  sas_vertexuse(GET_UV, sas_a(vu->a_ptr), sas_a(par), 0, 0);
  return true;
}

bool
has_level_record(const Face *f)
{
  return f && f->a_ptr && reinterpret_cast<const Face_attrib *>(f->a_ptr)->data;
}

// A request of a level's face handler; 0 for a face without a level record.
char *
ask(Sas_handler h, Face *f, Sas_message msg)
{
  return has_level_record(f) ? h(msg, sas_a(f->a_ptr), 0, 0, 0) : nullptr;
}

// The geometry-level edge a crack-front mesh edge lies on, or null.
Edge *
front_curve_of(Edge *e)
{
  if (sas_GetDCedge(e) != eFrntBdry)
    return nullptr;
  sasTopEntity parent{};
  parent.type = MODEL;
  sas_GetMshEdgeParentEntity(e, GEO, &parent);
  return parent.type == EDGE ? parent.top.e : nullptr;
}

// Moves a point near the geometry edge onto its curve; false (point unchanged) when the edge
// has no proximity operation or the point is not within a tenth of the edge's length.
bool
onto_curve(Edge *geo, GeoPoint *pt)
{
  Edge_attrib *a = geo && geo->a_ptr ? reinterpret_cast<Edge_attrib *>(geo->a_ptr) : nullptr;
  Egeomdesc_attr *d = a ? a->geo_ptr : nullptr;
  if (!d || !d->geo_func || !d->geo_func->proxmty_func)
    return false;
  float tol = 0.1f * segLength(geo), ratio = 0.0f;
  GeoPoint q = *pt, tang{0, 0, 0};
  if (!(tol > 0.0f) || !d->geo_func->proxmty_func(&tol, a, &q, &ratio, &tang))
    return false;
  *pt = q;
  return true;
}

} // namespace

int
sas_GetENodeCoords(Edge *e, GeoPoint *out)
{
  Vertex *a = nullptr, *b = nullptr;
  if (!e || !e->eeu_ptr)
    return 0;
  red_g_ve(e, &a, &b);
  if (!a || !b || !a->a_ptr || !b->a_ptr)
    return 0;
  GeoPoint p, q;
  sas_vertex(GET_XYZ, sas_a(a->a_ptr), sas_a(&p), 0, 0);
  sas_vertex(GET_XYZ, sas_a(b->a_ptr), sas_a(&q), 0, 0);
  const float w = first_weight(a, b);
  out->x = w * p.x + (1.0f - w) * q.x;
  out->y = w * p.y + (1.0f - w) * q.y;
  out->z = w * p.z + (1.0f - w) * q.z;
  // The mid-side node of a crack-front edge lies on the front, so that a curved front is
  // curved in the elements too (a front of straight element sides has corners at the mesh
  // vertices, at which the crack opens less).
  if (Edge *geo = front_curve_of(e))
    onto_curve(geo, out);
  return 1;
}

int
sas_GetENodeParCoords(Edge *e, Face *f, GeoSurfPar *out)
{
  Vertex *a = nullptr, *b = nullptr;
  if (!e || !e->eeu_ptr)
    return 0;
  red_g_ve(e, &a, &b);
  GeoSurfPar p, q;
  if (!use_uv(use_on_face(a, f), &p) || !use_uv(use_on_face(b, f), &q))
    return 0;
  const float w = first_weight(a, b);
  out->u = w * p.u + (1.0f - w) * q.u;
  out->v = w * p.v + (1.0f - w) * q.v;
  return 1;
}

int
sas_GetVFaceNormal(Vertex *v_msh, Face *f_msh, GeoPoint *out)
{
  if (!v_msh || sas_n(ask(sas_msh_face, f_msh, GET_M_UPPTR)) != FACE)
    return 0;
  Vertexuse *vu = use_on_face(v_msh, f_msh);
  if (!vu) {
    const DSentity side = sas_GetDSvt(v_msh);
    if (side != sMain && side != sOther)
      return 0;
    vu = use_on_face(sas_GetMateVt(v_msh), f_msh);
    if (!vu)
      return 0;
  }
  Face *sdv = reinterpret_cast<Face *>(ask(sas_msh_face, f_msh, GET_M_V_PTR));
  Face *srg = reinterpret_cast<Face *>(ask(sas_sdv_face, sdv, GET_V_S_PTR));
  Face *sdm = reinterpret_cast<Face *>(ask(sas_srg_face, srg, GET_S_D_PTR));
  if (!has_level_record(sdm) || sas_n(ask(sas_sdm_face, sdm, GET_D_UPPTR)) != FACE)
    return 0;
  Face *geo = reinterpret_cast<Face *>(ask(sas_sdm_face, sdm, GET_D_G_PTR));
  if (!geo || !geo->a_ptr)
    return 0;
  Fgeomdesc_attr *desc =
      reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, sas_a(geo->a_ptr), 0, 0, 0));
  if (!desc || !desc->geo_func || !desc->geo_func->eval_func)
    return 0;
  GeoSurfPar par;
  if (!use_uv(vu, &par))
    return 0;
  Map_pnt pnt = {};
  pnt.u = par.u;
  pnt.v = par.v;
  desc->geo_func->eval_func(desc, &pnt, 1, out);
  return 1;
}
