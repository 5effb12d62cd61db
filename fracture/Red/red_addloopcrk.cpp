// Surface-loop cracks: one B-spline patch per edge of a chain of GEO edges on the model's
// surface, the chain torn into the crack mouth, every patch's inner side a front edge and
// neighbouring patches sharing a face edge from a chain vertex to a front vertex. The faces are
// built level by level, then given their level records, links, subdivision and crack object.

#include "Red/red_crk.h"

#include "Red/red_addcrk_int.h"
#include "Red/red_facefunc.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit.h"
#include "Red/red_hedit_int.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <cstddef>
#include <vector>

namespace {

// Per level, one entry per chain vertex (or edge) of what the loop crack made or used.
struct LoopLevel {
  std::vector<Edge *> chain, front, face_edge;
  std::vector<Vertex *> verts, front_v, main_v;
  std::vector<Face *> faces;
};

template <class T>
void
column(const LoopLevel *lvl, std::vector<T *> LoopLevel::*row, std::size_t i, T *out[5])
{
  for (int lv = GEO; lv <= MSH; lv++)
    out[lv] = (lvl[lv].*row)[i];
}

// A new edge of patch face f: its geometry from the face between two corners, records on every
// level and the links.
void
new_edge(Edge *const x[5], Face *f, const Map_pnt &from, const Map_pnt &to)
{
  Fgeomdesc_attr *desc = rh_fdesc(f);
  MapLine line{from, to};
  Intrp_pts ep{0, 0, nullptr};
  Geo_type et = FREE_GEOT;
  if (desc && desc->geo_func && desc->geo_func->edgedesc_func)
    desc->geo_func->edgedesc_func(desc, &line.pt0, &et, &ep);
  sas_edge(SET_E_GEOTYPE, go_arg(x[GEO]->a_ptr), et, go_arg(&ep), 0);
  if (ep.points)
    utl_free(ep.points);
  rh_make(GEO, EDGE, x[GEO]);
  for (int lv = SDM; lv <= MSH; lv++) {
    if (lv <= SRG)
      sas_edge(CPY_E_GEOTYPE, go_arg(x[lv]->a_ptr), go_arg(x[lv - 1]->a_ptr), 0, 0);
    rh_make(lv, EDGE, x[lv]);
  }
  rc_relink(EDGE, x);
}

void
new_vertex(Vertex *const x[5])
{
  for (int lv = GEO; lv <= MSH; lv++)
    rh_make(lv, VERTEX, x[lv]);
  rc_relink(VERTEX, x);
}

} // namespace

int
red_a_loopcrk(OdcObject crk,
              int n_crke,
              Edge **e_crk,
              Vertex **v_crk,
              Vertex *,
              Vertex *,
              Tplgy_pts *vts,
              Intrp_pts *pts,
              int state)
{
  const int n = n_crke;
  const bool open = state == 1;
  if (n < 1 || (!open && state != 2) || (!open && n < 2) || !e_crk || !v_crk || !vts || !pts)
    return 0;
  for (int i = 0; i < n; i++)
    if (!e_crk[i] || vts[i].n_verts != 4 || !vts[i].points || !pts[i].points)
      return 0;
  const int nv = open ? n + 1 : n;
  for (int k = 0; k < nv; k++)
    if (!v_crk[k])
      return 0;
  if (!rc_merge_crack_objects(crk, n, e_crk))
    return 0;

  const std::size_t nn = static_cast<std::size_t>(n), nnv = static_cast<std::size_t>(nv);
  // Corner k of patch i at entry k n + i.
  std::vector<Map_pnt> coords(4 * nnv, Map_pnt{});
  for (std::size_t i = 0; i < nn; i++) {
    Map_pnt c[4] = {};
    if (red_vtxparvalbspl(&vts[i], &pts[i], c) != 1)
      return 0;
    for (std::size_t k = 0; k < 4; k++)
      coords[k * nn + i] = c[k];
  }
  for (std::size_t i = 0; i < nn; i++) {
    const int ok = red_sqz_hge(e_crk[i]);
    if (ok != 1)
      return ok;
  }

  LoopLevel lvl[5];
  for (LoopLevel &l : lvl) {
    l.chain.assign(nn, nullptr);
    l.front.assign(nn, nullptr);
    l.faces.assign(nn, nullptr);
    l.main_v.assign(nn, nullptr);
    l.face_edge.assign(nnv, nullptr);
    l.verts.assign(nnv, nullptr);
    l.front_v.assign(nnv, nullptr);
  }
  for (std::size_t i = 0; i < nn; i++)
    lvl[GEO].chain[i] = e_crk[i];
  for (std::size_t k = 0; k < nnv; k++)
    lvl[GEO].verts[k] = v_crk[k];
  for (int lv = GEO; lv < MSH; lv++) {
    rh_level(lv);
    for (std::size_t i = 0; i < nn; i++)
      lvl[lv + 1].chain[i] = lvl[lv].chain[i] ? rh_child(lv, EDGE, lvl[lv].chain[i]) : nullptr;
    for (std::size_t k = 0; k < nnv; k++)
      lvl[lv + 1].verts[k] = lvl[lv].verts[k] ? rh_child(lv, VERTEX, lvl[lv].verts[k]) : nullptr;
  }
  // A level without its copy of the chain is refused before any level is cracked.
  for (const LoopLevel &l : lvl) {
    for (Edge *e : l.chain)
      if (!e)
        return 0;
    for (Vertex *v : l.verts)
      if (!v)
        return 0;
  }
  for (int lv = GEO; lv <= MSH; lv++) {
    rh_level(lv);
    LoopLevel &l = lvl[lv];
    const int ok = red_a_genloopcrk(
        state, n, l.chain.data(), l.verts.data(), l.verts[0], l.verts[nnv - 1], coords.data(),
        l.front.data(), l.front_v.data(), l.faces.data(), l.face_edge.data(), l.main_v.data());
    if (ok != 1)
      return ok;
  }

  auto corner = [&](std::size_t k, std::size_t i) -> const Map_pnt & { return coords[k * nn + i]; };
  const std::vector<Edge *> no_edges[5];
  const std::vector<Vertex *> no_verts[5];
  for (std::size_t i = 0; i < nn; i++) {
    Face *f[5];
    column(lvl, &LoopLevel::faces, i, f);
    rh_new_face_records(GEO, f, BSPL_FACE, &vts[i], &pts[i], nullptr, 0, no_edges, nullptr,
                        no_verts, nullptr, nullptr);
    Edge *e[5];
    column(lvl, &LoopLevel::chain, i, e);
    rc_relink(EDGE, e);
    Vertex *v[5];
    if (!open || i > 0) {
      column(lvl, &LoopLevel::main_v, i, v);
      new_vertex(v);
    }
    column(lvl, &LoopLevel::front, i, e);
    if (open && n > 1 && i + 1 == nn)
      new_edge(e, f[GEO], corner(2, i), corner(3, i));
    else
      new_edge(e, f[GEO], corner(3, i), corner(2, i));
    column(lvl, &LoopLevel::front_v, i, v);
    new_vertex(v);
    column(lvl, &LoopLevel::face_edge, i, e);
    new_edge(e, f[GEO], corner(0, i), corner(3, i));
  }
  if (open) {
    Vertex *v[5];
    column(lvl, &LoopLevel::front_v, nn, v);
    new_vertex(v);
    Edge *e[5];
    column(lvl, &LoopLevel::face_edge, nn, e);
    Face *last = lvl[GEO].faces[nn - 1];
    if (n > 1)
      new_edge(e, last, corner(1, nn - 1), corner(2, nn - 1));
    else
      new_edge(e, last, corner(2, nn - 1), corner(1, nn - 1));
  }

  red_setmodel(SRG_MODEL);
  std::vector<Edge *> subdivide;
  for (std::size_t i = 0; i < nn; i++)
    for (Edge *e : {lvl[SRG].chain[i], lvl[SRG].front[i], lvl[SRG].face_edge[i]})
      subdivide.push_back(e);
  if (open)
    subdivide.push_back(lvl[SRG].face_edge[nn]);
  for (Edge *e : subdivide) {
    const int ok = rh_min_subdivide(e);
    if (ok != 1)
      return ok;
  }

  red_setmodel(GEO_MODEL);
  for (std::size_t i = 0; i < nn; i++) {
    rc_tag_face_pair(lvl[GEO].faces[i], crk);
    rc_tag_edge_pair(lvl[GEO].chain[i], crk);
    sas_SetCrkGeoEdge(lvl[GEO].front[i], crk);
    rc_tag_edge_pair(lvl[GEO].face_edge[i], crk);
  }
  if (open)
    rc_tag_edge_pair(lvl[GEO].face_edge[nn], crk);
  return 1;
}
