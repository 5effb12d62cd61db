#include "Msh/test/msh_slit_fixture.h"

#include "Geo/geo_defs.h"
#include "Msh/msh_face.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_locate.h"
#include "Red/red_subdiv.h"
#include "Red/red_tear.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

#include <algorithm>
#include <cmath>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

GeoPoint
xyz_of(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
  return p;
}

GeoSurfPar
first_uv(Vertex *v)
{
  GeoSurfPar p{0, 0};
  sas_vertexuse(GET_UV, a(v->vvu_ptr->a_ptr), a(&p), 0, 0);
  return p;
}

void
set_all_uv(Vertex *v, GeoSurfPar p)
{
  Vertexuse *first = v->vvu_ptr, *x = first;
  do {
    if (!x->a_ptr)
      x->a_ptr = sas_vertexuse(INSTANCE, 0, 0, 0, 0);
    sas_vertexuse(SET_UV, a(x->a_ptr), a(&p), 0, 0);
    x = x->vu_next;
  } while (x != first);
}

void
crack_code(Vertex *v, DCvt c)
{
  sas_SetDCvt(v, c);
  sas_SetDSvt(v, sMain);
}

// The new entity takes the level record and the parent of the one it was torn from.
template <class T>
void
like(Desc_type kind, T *made, T *from, Sas_message make)
{
  (kind == EDGE ? sas_edge : sas_vertex)(make, a(made->a_ptr), 0, 0, 0);
  char *m = reinterpret_cast<char *>(made), *f = reinterpret_cast<char *>(from);
  red_lvl_set_parent(MSH, kind, m, red_lvl_parent_kind(MSH, kind, f), red_lvl_parent(MSH, kind, f));
}

int
tear(MshSlitFace *s)
{
  Face *F = reinterpret_cast<Face *>(sas_sdv_face(GET_V_M_PTR, a(s->sdv->a_ptr), 0, 0, 0));
  if (!F)
    return 0;
  red_setmodel(MSH_MODEL);
  std::vector<Vertex *> vs;
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    const GeoPoint p = xyz_of(v);
    if (std::fabs(p.y - 0.5f) < 1e-5f && p.x > 0.25f - 1e-5f && p.x < 0.75f + 1e-5f)
      vs.push_back(v);
  }
  std::sort(vs.begin(), vs.end(), [](Vertex *p, Vertex *q) { return xyz_of(p).x < xyz_of(q).x; });
  if (vs.size() < 3)
    return 0;
  s->tip[0] = vs.front();
  s->tip[1] = vs.back();
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(F, &r1, &r2);
  for (size_t i = 0; i + 1 < vs.size(); ++i) {
    Edge *e = nullptr, *ne = nullptr;
    int found = 0, kill = 0;
    Face *ef = nullptr;
    red_chk_ev(vs[i], vs[i + 1], &e, &found, &ef);
    if (!e || red_tear_edge(e, F, r1, r1, nullptr, 0, &ne, &kill) != 1)
      return 0;
    like(EDGE, ne, e, MAKE_MSH_EDGE);
    s->edges_a.push_back(e);
    s->edges_b.push_back(ne);
  }
  // Each inner vertex: the tails of the torn copies' uses move to a vertex of their own.
  for (size_t i = 1; i + 1 < vs.size(); ++i) {
    Vertex *v = vs[i], *nv = nullptr;
    std::vector<Vertexuse *> move;
    Vertexuse *first = v->vvu_ptr, *x = first;
    do {
      if (x->upptr == EDGEUSE) {
        Edge *ue = x->up.vueu_ptr->eue_ptr;
        if (ue == s->edges_b[i - 1] || ue == s->edges_b[i])
          move.push_back(x);
      }
      x = x->vu_next;
    } while (x != first);
    if (red_tear_vertex(v, move.data(), static_cast<int>(move.size()), &nv) != 1)
      return 0;
    like(VERTEX, nv, v, MAKE_MSH_VERTEX);
    const GeoPoint p = xyz_of(v);
    sas_vertex(SET_XYZ, a(nv->a_ptr), a(&p), 0, 0);
    s->side_a.push_back(v);
    s->side_b.push_back(nv);
  }
  for (Vertex *v : vs)
    set_all_uv(v, first_uv(v));
  for (size_t i = 0; i < s->side_b.size(); ++i)
    set_all_uv(s->side_b[i], first_uv(s->side_a[i]));
  crack_code(s->tip[0], vMixedBdry);
  crack_code(s->tip[1], vMixedBdry);
  for (size_t i = 0; i < s->side_a.size(); ++i) {
    crack_code(s->side_a[i], vOpenBdry);
    crack_code(s->side_b[i], vOpenBdry);
    sas_SetMateVt(s->side_a[i], s->side_b[i]);
    sas_SetMateVt(s->side_b[i], s->side_a[i]);
  }
  for (size_t i = 0; i < s->edges_a.size(); ++i)
    for (Edge *e : {s->edges_a[i], s->edges_b[i]}) {
      sas_SetDCedge(e, eOpenBdry);
      sas_SetDSedge(e, sMain);
    }
  return 1;
}

} // namespace

int
msh_slit_build(RedBlock b, int n, bool with_slit, MshSlitFace *out)
{
  *out = MshSlitFace{};
  std::vector<Face *> faces;
  if (red_block_build(b, &faces, nullptr) != 1 || faces.size() < 6)
    return 0;
  out->top = faces[5];
  if (with_slit) {
    Map_pnt p[2] = {red_face_point(out->top, 0.25f, 0.5f, 1, 1e-3f),
                    red_face_point(out->top, 0.75f, 0.5f, 1, 1e-3f)};
    Edge *e = nullptr;
    Face *f = nullptr;
    if (red_a_se(p, &e, &f) != 1)
      return 0;
  }
  float one = 1.0f;
  red_sdv_all(n, &one, 1);
  out->srg = red_level_face_at(SRG, out->top, 0.5f, 0.2f, 1);
  if (!out->srg)
    return 0;
  out->sdv = reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, a(out->srg->a_ptr), 0, 0, 0));
  if (!out->sdv)
    return 0;
  return with_slit ? tear(out) : 1;
}

Map_pnt
msh_slit_pick(const MshSlitFace &s, float x, float y)
{
  float tol = 0;
  msh_get_tolerance(s.srg, &tol);
  Map_pnt p = red_face_point(s.top, x, y, 1, 100 * tol);
  p.face = s.srg;
  p.f_type = SRG;
  return p;
}
