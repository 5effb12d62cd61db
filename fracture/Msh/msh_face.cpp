// The state of the face being meshed, its tolerances, parameter mapping and element insertion.

#include "Msh/msh_face.h"

#include "Geo/geo_defs.h"
#include "Msh/msh_delvol.h"
#include "Msh/msh_int.h"
#include "Msh/msh_loops.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_facefunc.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_parent.h"
#include "Utl/utl_mm.h"

#include <cstdio>
#include <vector>

// Keeps the face being meshed as shared state and carries points between its parameters and model
// space through the function table of its geometry. msh_set_face_tolerances has to run before the
// mapping functions, which read the face, its level and its tolerances from here. msh_put_elem2d
// also needs f_sdv, which msh_add_elem2d sets together with the tolerances. Setting another face
// overwrites everything, so work on two faces cannot be interleaved without setting the state
// again.
MshFaceState msh_face_state = {0.0f, 0.0f, 0.0f, nullptr, GEO, nullptr};

namespace {

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

MshFaceState &st = msh_face_state;

} // namespace

Fgeomdesc_attr *
msh_face_desc(Face *f)
{
  if (!f || !f->a_ptr)
    return nullptr;
  return reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, arg(f->a_ptr), 0, 0, 0));
}

void
msh_set_face_tolerances(Face *f_srg)
{
  st.surfc = f_srg;
  st.surfc_level = SRG;
  msh_get_tolerance(f_srg, &st.c_tol);
  float ratio[2] = {0.0f, 0.0f};
  // Without a geometry description or a maptol_func the ratios stay 0, and so do both parameter
  // tolerances.
  Fgeomdesc_attr *d = msh_face_desc(f_srg);
  if (d && d->geo_func && d->geo_func->maptol_func)
    d->geo_func->maptol_func(d, ratio);
  st.mu_tol = ratio[0] * st.c_tol;
  st.mv_tol = ratio[1] * st.c_tol;
}

Map_pnt
msh_state_point(void)
{
  Map_pnt p{};
  p.face = st.surfc;
  p.f_type = st.surfc_level;
  p.c_tol = st.c_tol;
  p.mu_tol = st.mu_tol;
  p.mv_tol = st.mv_tol;
  p.vt = nullptr;
  return p;
}

Map_pnt
msh_face_point(float u, float v)
{
  Map_pnt p = msh_state_point();
  p.u = u;
  p.v = v;
  // With no evaluator the point keeps the zero coordinates it was initialised with.
  Fgeomdesc_attr *d = msh_face_desc(st.surfc);
  if (d && d->geo_func && d->geo_func->eval_func)
    d->geo_func->eval_func(d, &p, 0, nullptr);
  return p;
}

void
msh_set_tolerance(float *tol)
{
  st.c_tol = *tol;
}

void
msh_get_tolerance(Face *f_srg, float *tol)
{
  redPushModel();
  red_setmodel(SDV_MODEL);
  // Segments of 2, 0.5 and 1 leave 0.5 here and give a tolerance of 0.005.
  float shortest = 1e30f;
  bool counted = false;
  // Every SDV face that refines the SRG face contributes its boundary segments.
  for (Face *f : msh_model_faces()) {
    sasTopEntity parent{};
    parent.type = MODEL;
    sas_GetSdvFaceParentEntity(f, SRG, &parent);
    if (parent.type != FACE || parent.top.f != f_srg)
      continue;
    int n = 0;
    red_g_nef(f, &n);
    std::vector<Edge *> edges(static_cast<size_t>(n > 0 ? n : 0));
    if (n > 0)
      red_g_eflist(f, edges.data(), n);
    for (Edge *e : edges) {
      Vertex *v0 = nullptr, *v1 = nullptr;
      red_g_ve(e, &v0, &v1);
      GeoPoint p0{}, p1{};
      sas_vertex(GET_XYZ, arg(v0->a_ptr), arg(&p0), 0, 0);
      sas_vertex(GET_XYZ, arg(v1->a_ptr), arg(&p1), 0, 0);
      const float d = GeoDist(&p0, &p1);
      // A zero length would win every comparison and make the tolerance 0, so it must not count.
      if (d <= 0.0f) {
        std::printf("edge %d length=0\n", e->cnt);
        continue;
      }
      counted = true;
      if (d < shortest)
        shortest = d;
    }
  }
  redPopModel();
  *tol = counted ? 0.01f * shortest : 1e28f;
}

void
msh_map_to_3D(float *u, float *v, float *x, float *y, float *z)
{
  const Map_pnt p = msh_face_point(*u, *v);
  *x = p.x;
  *y = p.y;
  *z = p.z;
}

int
msh_map_to_UV(float *x, float *y, float *z, float *u, float *v)
{
  Fgeomdesc_attr *d = msh_face_desc(st.surfc);
  if (!d || !d->geo_func || !d->geo_func->proxmty_func)
    return 0;
  Map_pnt p = msh_state_point();
  p.x = *x;
  p.y = *y;
  p.z = *z;
  // The outputs are written only after this succeeds, which keeps the caller's u and v on failure.
  if (!d->geo_func->proxmty_func(d, &p))
    return 0;
  *u = p.u;
  *v = p.v;
  return 1;
}

void
msh_clear_volume(Face *f_srg)
{
  redPushModel();
  red_setmodel(SRG_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Region *outside = m ? m->mr_ptr : nullptr;
  Region *sides[2] = {nullptr, nullptr};
  red_g_rf(f_srg, &sides[0], &sides[1]);
  for (Region *r : sides) {
    if (!r || r == outside)
      continue;
    // Presetting MODEL means only a lookup that really sets REGION passes the test below.
    sasTopEntity parent{};
    parent.type = MODEL;
    sas_GetSrgRegionParentEntity(r, SDM, &parent);
    if (parent.type == REGION && parent.top.r)
      msh3d_delete(parent.top.r);
  }
  redPopModel();
}

int
msh_put_elem2d(int *n_nodes, float (*coords)[2], Vertex **bdry_vts)
{
  const int n = *n_nodes;
  std::vector<Map_pnt> pts(static_cast<size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i)
    pts[static_cast<size_t>(i)] = msh_face_point(coords[i][0], coords[i][1]);
  return red_a_mf(n, pts.data(), bdry_vts, st.f_sdv);
}

int
msh_add_elem2d(Face *srg_face, Face *sdv_face, int *n_nodes, float (*coords)[2], Vertex **bdry_vts)
{
  // The caller's model level comes back at the end, but the face state stays on srg_face. Each
  // call rescans the subdivision faces for the tolerance, so further elements of the same face go
  // in more cheaply through msh_put_elem2d.
  redPushModel();
  red_setmodel(SRG_MODEL);
  st.f_sdv = sdv_face;
  msh_set_face_tolerances(srg_face);
  const int r = msh_put_elem2d(n_nodes, coords, bdry_vts);
  redPopModel();
  return r;
}
