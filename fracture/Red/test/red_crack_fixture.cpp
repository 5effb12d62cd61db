/*
 * Builds a unit square face on one model level and tears it into two coincident faces, first the
 * face, then its edges, then its vertices. Each builder starts from the result of the simpler one:
 * the crack pair from the torn face, the torn face from the square. An entity made by a tear gets
 * its level record before the caller's check runs. After the last tear both loops are read again
 * and the copy's lists are put into the main side's order, because codes and mates are then given
 * index by index.
 */
#include "Red/test/red_crack_fixture.h"

#include "Geo/geo_defs.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/red_tear.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

namespace {

Sas_arg
rec(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// The level record of a new entity, as the fixture builders give one.
void
leveled(Desc_type kind, char *d, M_sub_type level)
{
  if (level < GEO_MODEL || level > MSH_MODEL)
    return;
  // The make messages of one kind are taken to follow each other in level order, so GEO_MODEL
  // gives offset 0 and each finer level the next message.
  const int k = static_cast<int>(level) - 1;
  // kind decides how d is read, so it has to name the real type of the entity.
  switch (kind) {
  case REGION:
    sas_region(static_cast<Sas_message>(MAKE_GEO_REGION + k),
               rec(reinterpret_cast<Region *>(d)->a_ptr), 0, 0, 0);
    break;
  case FACE:
    sas_face(static_cast<Sas_message>(MAKE_GEO_FACE + k), rec(reinterpret_cast<Face *>(d)->a_ptr),
             0, 0, 0);
    break;
  case EDGE:
    sas_edge(static_cast<Sas_message>(MAKE_GEO_EDGE + k), rec(reinterpret_cast<Edge *>(d)->a_ptr),
             0, 0, 0);
    break;
  case VERTEX:
    sas_vertex(static_cast<Sas_message>(MAKE_GEO_VERTEX + k),
               rec(reinterpret_cast<Vertex *>(d)->a_ptr), 0, 0, 0);
    break;
  default:
    break;
  }
}

// The vertex uses at v of the edge uses of f's loops.
std::vector<Vertexuse *>
uses_on_face(Vertex *v, Face *f)
{
  std::vector<Vertexuse *> out;
  Vertexuse *first = v->vvu_ptr;
  Vertexuse *x = first;
  do {
    // The tag upptr is tested before each step up, since it says what the pointer leads to; uses
    // that are not part of a face loop are passed over. Both face uses of f count, as the
    // comparison is with the face.
    if (x->upptr == EDGEUSE && x->up.vueu_ptr->upptr == LOOPUSE &&
        x->up.vueu_ptr->up.eulu_ptr->lufu_ptr->fuf_ptr == f)
      out.push_back(x);
    x = x->vu_next;
  } while (x != first);
  return out;
}

// Walks only the first loop of the first face use. Edge i and vertex i come from the same edge
// use, which keeps the two lists in step.
void
loop_of(Face *f, std::vector<Edge *> &edges, std::vector<Vertex *> &verts)
{
  edges.clear();
  verts.clear();
  Edgeuse *w = f->ffu_ptr->fulu_ptr->dwn.lueu_ptr;
  Edgeuse *x = w;
  do {
    edges.push_back(x->eue_ptr);
    verts.push_back(x->euvu_ptr->vuv_ptr);
    x = x->fwd.lueu_cw;
  } while (x != w);
}

// The copy's loop runs the other way round: put its vertices and edges in the order of their
// coincident main-side ones, so that other_v[i] lies on main_v[i] and other_e[i] on main_e[i].
// Loop order: edge i runs from vertex i to vertex i + 1.
void
match_copy(const std::vector<Vertex *> &main_v,
           std::vector<Edge *> &other_e,
           std::vector<Vertex *> &other_v)
{
  const size_t n = other_v.size();
  if (main_v.size() != n || other_e.size() != n)
    return;
  std::vector<Vertex *> ordered;
  for (Vertex *mv : main_v) {
    GeoPoint pm{};
    sas_vertex(GET_XYZ, rec(mv->a_ptr), rec(&pm), 0, 0);
    for (Vertex *ov : other_v) {
      GeoPoint po{};
      sas_vertex(GET_XYZ, rec(ov->a_ptr), rec(&po), 0, 0);
      // Exact comparison works because a torn vertex is given the very coordinates of its
      // original.
      if (po.x == pm.x && po.y == pm.y && po.z == pm.z) {
        ordered.push_back(ov);
        break;
      }
    }
  }
  if (ordered.size() != n)
    return;
  std::vector<Edge *> edges;
  for (size_t i = 0; i < n; i++) {
    Vertex *a = ordered[i], *b = ordered[(i + 1) % n];
    for (size_t j = 0; j < n; j++) {
      Vertex *c = other_v[j], *d = other_v[(j + 1) % n];
      // The ends are compared both ways, as the copy runs backwards. If the main order is 0 1 2 3
      // and the copy reads 0 3 2 1, main edge 0-1 is found at j = 3, where the copy's edge runs
      // from 1 to 0.
      if ((a == c && b == d) || (a == d && b == c)) {
        edges.push_back(other_e[j]);
        break;
      }
    }
  }
  if (edges.size() != n)
    return;
  // Both lists are replaced together and only when every entry found its partner; otherwise they
  // stay as read.
  other_v = ordered;
  other_e = edges;
}

} // namespace

RedFixture
red_build_square(M_sub_type level, const RedStepCheck &check)
{
  RedFixture fx = red_build_model(level);
  // Four points of three coordinates each, counter-clockwise at z = 0.
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, check);
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, check);
  std::vector<Edge *> el(fx.e.begin(), fx.e.end());
  std::vector<Face *> fl(4, nullptr);
  std::vector<Orient> fo(4, UNSPECIFIED), eo(4, UNSPECIFIED);
  Face *f = nullptr;
  Loop *l = nullptr;
  Region *r = nullptr;
  Shell *s = nullptr;
  if (red_m_f(4, el.data(), fl.data(), fo.data(), eo.data(), SAME, &f, &l, &r, &s)) {
    leveled(FACE, reinterpret_cast<char *>(f), level);
    fx.f.push_back(f);
  }
  check("square face");
  return fx;
}

RedCrackPair
red_build_torn_face(M_sub_type level, const RedStepCheck &check)
{
  RedCrackPair cp;
  cp.fx = red_build_square(level, check);
  cp.main_f = cp.fx.f[0];
  Loop *nl = nullptr;
  Shell *ns = nullptr;
  Region *nr = nullptr;
  red_tear_face(cp.main_f, &cp.other_f, &nl, &ns, &nr);
  leveled(FACE, reinterpret_cast<char *>(cp.other_f), level);
  leveled(REGION, reinterpret_cast<char *>(nr), level);
  cp.fx.f.push_back(cp.other_f);
  cp.fx.regions.push_back(nr);
  check("tear face");
  // Only the face is torn here, so both loops run over the same edges and vertices, each in the
  // order of its own face.
  loop_of(cp.main_f, cp.main_e, cp.main_v);
  loop_of(cp.other_f, cp.other_e, cp.other_v);
  return cp;
}

RedCrackPair
red_build_crack_pair(M_sub_type level, bool codes, const RedStepCheck &check)
{
  RedCrackPair cp = red_build_torn_face(level, check);
  Region *outside = cp.fx.outside;
  for (Edge *e : std::vector<Edge *>(cp.main_e)) {
    // The region between the faces opens into the free region at the first edge torn.
    Region *between = nullptr;
    // Looked up afresh for every edge: once the region has opened, both uses of the copy border
    // the outside, between stays null and the outside region is passed in its place.
    for (Faceuse *fu : {cp.other_f->ffu_ptr, cp.other_f->ffu_ptr->fufu_mate_ptr})
      if (fu->fus_ptr->sr_ptr != outside)
        between = fu->fus_ptr->sr_ptr;
    Edge *ne = nullptr;
    int rkill = 0;
    red_tear_edge(e, cp.other_f, between ? between : outside, outside, nullptr, 0, &ne, &rkill);
    leveled(EDGE, reinterpret_cast<char *>(ne), level);
    cp.fx.e.push_back(ne);
    check("tear edge");
  }
  for (Vertex *v : std::vector<Vertex *>(cp.main_v)) {
    // The vertices come after the edges, since the uses moved to the new vertex are those of the
    // copy's own loop.
    std::vector<Vertexuse *> moved = uses_on_face(v, cp.other_f);
    Vertex *nv = nullptr;
    red_tear_vertex(v, moved.data(), static_cast<int>(moved.size()), &nv);
    leveled(VERTEX, reinterpret_cast<char *>(nv), level);
    GeoPoint p{};
    sas_vertex(GET_XYZ, rec(v->a_ptr), rec(&p), 0, 0);
    sas_vertex(SET_XYZ, rec(nv->a_ptr), rec(&p), 0, 0);
    cp.fx.v.push_back(nv);
    check("tear vertex");
  }
  // The lists from the face tear still name the shared edges and vertices, so they are read again
  // before they are matched.
  loop_of(cp.main_f, cp.main_e, cp.main_v);
  loop_of(cp.other_f, cp.other_e, cp.other_v);
  match_copy(cp.main_v, cp.other_e, cp.other_v);
  // Mates are set by index, which pairs coincident entities only after match_copy.
  if (codes) {
    sas_SetDCface(cp.main_f, fSurf);
    sas_SetDCface(cp.other_f, fSurf);
    sas_SetDSface(cp.main_f, sMain);
    sas_SetDSface(cp.other_f, sOther);
    sas_SetMateFace(cp.main_f, cp.other_f);
    for (size_t i = 0; i < cp.main_e.size(); i++) {
      sas_SetDCedge(cp.main_e[i], eSurf);
      sas_SetDCedge(cp.other_e[i], eSurf);
      sas_SetDSedge(cp.main_e[i], sMain);
      sas_SetDSedge(cp.other_e[i], sOther);
      sas_SetMateEdge(cp.main_e[i], cp.other_e[i]);
    }
    for (size_t i = 0; i < cp.main_v.size(); i++) {
      sas_SetDCvt(cp.main_v[i], vSurf);
      sas_SetDCvt(cp.other_v[i], vSurf);
      sas_SetDSvt(cp.main_v[i], sMain);
      sas_SetDSvt(cp.other_v[i], sOther);
      sas_SetMateVt(cp.main_v[i], cp.other_v[i]);
    }
  }
  return cp;
}
