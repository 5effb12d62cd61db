// The normals at a vertex and along an edge averaged over the faces there, and the use of a
// vertex on a face: the bodies both kernel configurations share (other-side crack faces are
// skipped; the modeler makes none).

#include "Red/red_adj.h"
#include "Red/red_locate.h"
#include "Red/red_query_int.h"
#include "Sas/sas_fraccode.h"

#include <cmath>
#include <vector>

namespace {

// Evaluates the face geometry with its normal at (u, v) and adds the normal to sum.
bool
add_normal(Face *f, GeoSurfPar uv, GeoPoint *sum)
{
  Fgeomdesc_attr *d = rq_fdesc(f);
  if (!d || !sas_fops(d)->eval_func)
    return false;
  Map_pnt mp{};
  mp.face = f;
  mp.u = uv.u;
  mp.v = uv.v;
  GeoPoint n{0, 0, 0};
  sas_fops(d)->eval_func(d, &mp, 1, &n);
  sum->x += n.x;
  sum->y += n.y;
  sum->z += n.z;
  return true;
}

int
normalise_sum(GeoPoint *n)
{
  const float len = std::sqrt(n->x * n->x + n->y * n->y + n->z * n->z);
  if (len > 0.001f) {
    n->x /= len;
    n->y /= len;
    n->z /= len;
    return 1;
  }
  return 0;
}

std::vector<Face *>
faces_at(Vertex *v)
{
  int n = 0;
  red_g_nfv(v, &n);
  std::vector<Face *> out(static_cast<size_t>(n > 0 ? n : 0));
  if (n > 0)
    red_g_fvlist(v, out.data(), n);
  return out;
}

} // namespace

int
red_chk_vnormal(Vertex *v, GeoPoint *normal)
{
  if (rq_lone_vertex(v))
    return 0;
  *normal = GeoPoint{0, 0, 0};
  for (Face *f : faces_at(v)) {
    if (sas_GetDSface(f) == sOther || !rq_fdesc(f))
      continue;
    Vertexuse *vu = nullptr;
    if (!red_chk_vuonface(v, f, &vu))
      continue;
    add_normal(f, rq_uv(vu), normal);
  }
  return normalise_sum(normal);
}

int
red_chk_enormal(Edge *e, float ratio_uv, GeoPoint *normal)
{
  if (rq_wire_edge(e))
    return 0;
  *normal = GeoPoint{0, 0, 0};
  rq_each_radial(e->eeu_ptr, [&](Edgeuse *eu) {
    Face *f = rq_eu_face(eu);
    if (!f || sas_GetDSface(f) == sOther || !rq_fdesc(f) || !eu->eueu_mate_ptr)
      return false;
    const GeoSurfPar a = rq_uv(eu->euvu_ptr), b = rq_uv(eu->eueu_mate_ptr->euvu_ptr);
    const GeoSurfPar uv{(1.0f - ratio_uv) * a.u + ratio_uv * b.u,
                        (1.0f - ratio_uv) * a.v + ratio_uv * b.v};
    add_normal(f, uv, normal);
    return false;
  });
  return normalise_sum(normal);
}

int
red_chk_vuonface(Vertex *v, Face *f, Vertexuse **vu)
{
  if (rq_lone_vertex(v))
    return 0;
  *vu = rq_each_vu(v, [&](Vertexuse *x) { return rq_vu_face(x) == f; });
  return *vu ? 1 : 0;
}

int
red_chk_cmncrkface(Vertex *v0, Vertex *v1, Face **f)
{
  return rq_common_face(v0, v1, f, [](Face *x) { return sas_GetDSface(x) == sMain; });
}
