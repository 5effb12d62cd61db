/*
 * Builds a block with a known crack mouth on its boundary, for tests that need a torn mesh-level
 * face. The crack line is put into the block before subdivision, so that mesh vertices found by
 * coordinates afterwards form a chain along it. That chain is then torn in a fixed order: edges
 * first, then the inner vertices, whose uses are sorted by the torn edge copies, then parameters
 * and boundary codes. The resulting pairs go into the caller's MshSlitFace, where matching indices
 * on the a and b sides belong together. A return of 0 can leave the model partly built or torn.
 */
#include "Msh/test/msh_slit_fixture.h"

#include "Geo/geo_defs.h"
#include "Msh/msh_face.h"
#include "Msh/msh_loops.h"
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

// Reads only the first use in the vertex's list. Spreading the result with set_all_uv therefore
// suits a vertex whose uses share one parameter; a vertex on two faces needs uv_in and set_uv_in
// instead.
GeoSurfPar
first_uv(Vertex *v)
{
  GeoSurfPar p{0, 0};
  sas_vertexuse(GET_UV, a(v->vvu_ptr->a_ptr), a(&p), 0, 0);
  return p;
}

// Walks the circular use list once round. A use without an attribute record is given one first,
// because SET_UV writes into that record.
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

Face *
msh_face_of(Face *sdv)
{
  return reinterpret_cast<Face *>(sas_sdv_face(GET_V_M_PTR, a(sdv->a_ptr), 0, 0, 0));
}

// The mesh-level vertices kept, in the order given.
std::vector<Vertex *>
on_line(bool (*keep)(const GeoPoint &), bool (*before)(const GeoPoint &, const GeoPoint &))
{
  // The vertices are sorted by position because tear_chain takes consecutive entries as the two
  // ends of one mesh edge.
  std::vector<Vertex *> vs;
  for (Vertex *v : red_hier_vertices(MSH_MODEL))
    if (keep(xyz_of(v)))
      vs.push_back(v);
  std::sort(vs.begin(), vs.end(),
            [&](Vertex *p, Vertex *q) { return before(xyz_of(p), xyz_of(q)); });
  return vs;
}

// Tears the chain vs on F: every edge gets a copy (edges_b), every vertex but the two ends one
// (side_b) that takes the copies' uses. The parameters of the ends are the caller's.
bool
tear_chain(Face *F,
           const std::vector<Vertex *> &vs,
           std::vector<Edge *> *edges_a,
           std::vector<Edge *> *edges_b,
           std::vector<Vertex *> *side_a,
           std::vector<Vertex *> *side_b)
{
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(F, &r1, &r2);
  // A chain of n vertices gives n - 1 edges. If no edge joins two neighbours, the chain stops
  // here, and edges torn before that stay torn.
  for (size_t i = 0; i + 1 < vs.size(); ++i) {
    Edge *e = nullptr, *ne = nullptr;
    int found = 0, kill = 0;
    Face *ef = nullptr;
    red_chk_ev(vs[i], vs[i + 1], &e, &found, &ef);
    if (!e || red_tear_edge(e, F, r1, r1, nullptr, 0, &ne, &kill) != 1)
      return false;
    like(EDGE, ne, e, MAKE_MSH_EDGE);
    edges_a->push_back(e);
    edges_b->push_back(ne);
  }
  // Each inner vertex: the tails of the torn copies' uses move to a vertex of their own.
  const size_t e0 = edges_b->size() - (vs.size() - 1), v0 = side_a->size();
  for (size_t i = 1; i + 1 < vs.size(); ++i) {
    Vertex *v = vs[i], *nv = nullptr;
    std::vector<Vertexuse *> move;
    Vertexuse *first = v->vvu_ptr, *x = first;
    do {
      // Only uses on the two edge copies that meet at this vertex move. The uses on the original
      // edges stay with v, which splits the vertex into one per flank.
      if (x->upptr == EDGEUSE) {
        Edge *ue = x->up.vueu_ptr->eue_ptr;
        if (ue == (*edges_b)[e0 + i - 1] || ue == (*edges_b)[e0 + i])
          move.push_back(x);
      }
      x = x->vu_next;
    } while (x != first);
    if (red_tear_vertex(v, move.data(), static_cast<int>(move.size()), &nv) != 1)
      return false;
    like(VERTEX, nv, v, MAKE_MSH_VERTEX);
    // The copy gets the same coordinates, so the two flanks coincide in space and differ only in
    // topology.
    const GeoPoint p = xyz_of(v);
    sas_vertex(SET_XYZ, a(nv->a_ptr), a(&p), 0, 0);
    side_a->push_back(v);
    side_b->push_back(nv);
  }
  // Both copies take the parameter of the a side, so the pair also coincides in the face's
  // parameter plane.
  for (size_t i = v0; i < side_b->size(); ++i) {
    set_all_uv((*side_a)[i], first_uv((*side_a)[i]));
    set_all_uv((*side_b)[i], first_uv((*side_a)[i]));
  }
  return true;
}

// Entries with equal index are mated in both directions, so side_a and side_b must have the same
// length and order, as must the edge lists. Empty edge lists are fine and code vertices only.
void
code_flanks(const std::vector<Vertex *> &side_a,
            const std::vector<Vertex *> &side_b,
            const std::vector<Edge *> &edges_a,
            const std::vector<Edge *> &edges_b)
{
  for (size_t i = 0; i < side_a.size(); ++i) {
    crack_code(side_a[i], vOpenBdry);
    crack_code(side_b[i], vOpenBdry);
    sas_SetMateVt(side_a[i], side_b[i]);
    sas_SetMateVt(side_b[i], side_a[i]);
  }
  for (size_t i = 0; i < edges_a.size(); ++i)
    for (Edge *e : {edges_a[i], edges_b[i]}) {
      sas_SetDCedge(e, eOpenBdry);
      sas_SetDSedge(e, sMain);
    }
}

int
tear(MshSlitFace *s)
{
  Face *F = msh_face_of(s->sdv);
  if (!F)
    return 0;
  red_setmodel(MSH_MODEL);
  const std::vector<Vertex *> vs = on_line(
      [](const GeoPoint &p) {
        return std::fabs(p.y - 0.5f) < 1e-5f && p.x > 0.25f - 1e-5f && p.x < 0.75f + 1e-5f;
      },
      [](const GeoPoint &p, const GeoPoint &q) { return p.x < q.x; });
  // Three vertices are the least that work: two tips and one inner vertex to split.
  if (vs.size() < 3)
    return 0;
  s->tip[0] = vs.front();
  s->tip[1] = vs.back();
  if (!tear_chain(F, vs, &s->edges_a, &s->edges_b, &s->side_a, &s->side_b))
    return 0;
  // The tips are not split, but tearing the edges gives them further uses, which need the
  // parameter too.
  for (Vertex *t : s->tip)
    set_all_uv(t, first_uv(t));
  crack_code(s->tip[0], vMixedBdry);
  crack_code(s->tip[1], vMixedBdry);
  code_flanks(s->side_a, s->side_b, s->edges_a, s->edges_b);
  return 1;
}

Edge *
edge_of(Vertexuse *vu)
{
  return vu->upptr == EDGEUSE ? vu->up.vueu_ptr->eue_ptr : nullptr;
}

Face *
face_of(Vertexuse *vu)
{
  if (vu->upptr != EDGEUSE || vu->up.vueu_ptr->upptr != LOOPUSE)
    return nullptr;
  return vu->up.vueu_ptr->up.eulu_ptr->lufu_ptr->fuf_ptr;
}

// The edge that F's loop runs along next to e at v (before it or after it), or null.
Edge *
beside(Face *F, Vertex *v, Edge *e)
{
  for (Loop *l : msh_loops_from_outer(F)) {
    const std::vector<Vertexuse *> uses = msh_loop_uses(l);
    const size_t n = uses.size();
    for (size_t i = 0; i < n; ++i) {
      // A torn loop can pass v more than once, so a visit that does not touch e is skipped and the
      // search goes on.
      if (uses[i]->vuv_ptr != v)
        continue;
      // A use's edge is the one leaving its vertex, so the incoming edge belongs to the previous
      // use. Adding n keeps the index from going below zero: with n = 4 and i = 0 it reads
      // uses[3].
      Edge *in = edge_of(uses[(i + n - 1) % n]), *out = edge_of(uses[i]);
      if (in == e)
        return out;
      if (out == e)
        return in;
    }
  }
  return nullptr;
}

// A vertex on a block edge has different parameters on each adjoining face, so only a use in F's
// loops counts. Without such a use the result is (0, 0).
GeoSurfPar
uv_in(Vertex *v, Face *F)
{
  GeoSurfPar p{0, 0};
  Vertexuse *first = v->vvu_ptr, *x = first;
  do {
    if (x->a_ptr && face_of(x) == F) {
      sas_vertexuse(GET_UV, a(x->a_ptr), a(&p), 0, 0);
      break;
    }
    x = x->vu_next;
  } while (x != first);
  return p;
}

void
set_uv_in(Vertex *v, Face *F, GeoSurfPar p)
{
  Vertexuse *first = v->vvu_ptr, *x = first;
  do {
    if (face_of(x) == F) {
      if (!x->a_ptr)
        x->a_ptr = sas_vertexuse(INSTANCE, 0, 0, 0, 0);
      sas_vertexuse(SET_UV, a(x->a_ptr), a(&p), 0, 0);
    }
    x = x->vu_next;
  } while (x != first);
}

// The corner crack: its mouth runs on the top from (0, 0.5) to the tip at (0.5, 0.5) and on
// the side x = 0 from the top down to a tip at z = 0.5; the mouth vertex on the block's edge
// is torn as well, with one copy on each side of both mouths.
int
tear_edge_slit(MshSlitFace *s, Face *side_sdv)
{
  Face *F = msh_face_of(s->sdv), *G = msh_face_of(side_sdv);
  if (!F || !G)
    return 0;
  red_setmodel(MSH_MODEL);
  const std::vector<Vertex *> top = on_line(
      [](const GeoPoint &p) {
        return std::fabs(p.y - 0.5f) < 1e-5f && std::fabs(p.z - 1) < 1e-5f && p.x < 0.5f + 1e-5f;
      },
      [](const GeoPoint &p, const GeoPoint &q) { return p.x < q.x; });
  const std::vector<Vertex *> side = on_line(
      [](const GeoPoint &p) {
        return std::fabs(p.y - 0.5f) < 1e-5f && std::fabs(p.x) < 1e-5f && p.z > 0.5f - 1e-5f;
      },
      [](const GeoPoint &p, const GeoPoint &q) { return p.z > q.z; });
  // The top chain is sorted by rising x and the side chain by falling z, so both must begin at the
  // shared mouth vertex.
  if (top.size() < 3 || side.size() < 3 || top.front() != side.front())
    return 0;
  Vertex *m = top.front();
  // Both parameters are read before any tearing, while m still has its original uses, and are
  // later written to both copies.
  const GeoSurfPar uv_top = uv_in(m, F), uv_side = uv_in(m, G);
  s->tip[0] = top.back();
  if (!tear_chain(F, top, &s->edges_a, &s->edges_b, &s->side_a, &s->side_b))
    return 0;
  // The side's flanks stay in local lists; the caller receives only the top's flanks, one tip and
  // the mouth pair.
  std::vector<Edge *> side_ea, side_eb;
  std::vector<Vertex *> side_va, side_vb;
  if (!tear_chain(G, side, &side_ea, &side_eb, &side_va, &side_vb))
    return 0;
  // The mouth copy takes the top's torn flank, the block edge the top's loop runs along next
  // to it, and the side's flank next to that edge.
  Edge *flank = s->edges_b.front(), *rim = beside(F, m, flank), *other = beside(G, m, rim);
  if (!rim || !other)
    return 0;
  std::vector<Vertexuse *> move;
  Vertexuse *first = m->vvu_ptr, *x = first;
  do {
    Edge *ue = edge_of(x);
    // Uses that are not on an edge give null here and stay with m, since all three edges are known
    // to be non-null.
    if (ue == flank || ue == rim || ue == other)
      move.push_back(x);
    x = x->vu_next;
  } while (x != first);
  Vertex *nm = nullptr;
  if (red_tear_vertex(m, move.data(), static_cast<int>(move.size()), &nm) != 1)
    return 0;
  like(VERTEX, nm, m, MAKE_MSH_VERTEX);
  const GeoPoint p = xyz_of(m);
  sas_vertex(SET_XYZ, a(nm->a_ptr), a(&p), 0, 0);
  for (Vertex *v : {m, nm}) {
    set_uv_in(v, F, uv_top);
    set_uv_in(v, G, uv_side);
  }
  for (Vertex *t : {top.back(), side.back()})
    set_all_uv(t, first_uv(t));
  s->mouth[0] = m;
  s->mouth[1] = nm;
  crack_code(s->tip[0], vMixedBdry);
  crack_code(side.back(), vMixedBdry);
  // The mouth vertices are mated like any flank pair, but their edges are coded with the two
  // chains below.
  std::vector<Vertex *> ma = {m}, mb = {nm};
  code_flanks(ma, mb, {}, {});
  code_flanks(s->side_a, s->side_b, s->edges_a, s->edges_b);
  code_flanks(side_va, side_vb, side_ea, side_eb);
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
  // The pick at y = 0.2 lies off the crack line y = 0.5, so it is not ambiguous between faces
  // meeting there.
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
  // The point is located on the block's top face and then relabelled as a point on the srg face.
  Map_pnt p = red_face_point(s.top, x, y, 1, 100 * tol);
  p.face = s.srg;
  p.f_type = SRG;
  return p;
}

int
msh_edge_slit_build(RedBlock b, int n, MshSlitFace *out)
{
  *out = MshSlitFace{};
  std::vector<Face *> faces;
  if (red_block_build(b, &faces, nullptr) != 1 || faces.size() < 6)
    return 0;
  out->top = faces[5];
  Face *side = faces[2];
  const Map_pnt mouth[2] = {red_face_point(out->top, 0, 0.5f, 1, 1e-3f),
                            red_face_point(side, 0, 0.5f, 1, 1e-3f)};
  const Map_pnt tip[2] = {red_face_point(out->top, 0.5f, 0.5f, 1, 1e-3f),
                          red_face_point(side, 0, 0.5f, 0.5f, 1e-3f)};
  // Each pass draws one line from the mouth: first across the top to (0.5, 0.5, 1), then down the
  // side to (0, 0.5, 0.5).
  for (int k = 0; k < 2; ++k) {
    Map_pnt p[2] = {mouth[k], tip[k]};
    Edge *e = nullptr;
    Face *f = nullptr;
    if (red_a_se(p, &e, &f) != 1)
      return 0;
  }
  float one = 1.0f;
  red_sdv_all(n, &one, 1);
  out->srg = red_level_face_at(SRG, out->top, 0.5f, 0.2f, 1);
  Face *side_srg = red_level_face_at(SRG, side, 0, 0.2f, 0.5f);
  if (!out->srg || !side_srg)
    return 0;
  out->sdv = reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, a(out->srg->a_ptr), 0, 0, 0));
  Face *side_sdv = reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, a(side_srg->a_ptr), 0, 0, 0));
  if (!out->sdv || !side_sdv)
    return 0;
  return tear_edge_slit(out, side_sdv);
}
