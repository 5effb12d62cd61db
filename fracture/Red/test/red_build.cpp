/*
 * Builds small solid models for tests, one vertex, edge and face at a time, and calls the given
 * check after each entity that was made. A RedFixture carries the model through the steps and
 * collects the entities in creation order, and that order supplies the indices by which later
 * steps name them. Vertices must therefore come before edges and edges before faces. New entities
 * are also given their record for the model's level, when it has one. Faces are placed either
 * beside the first face found at each edge or, where that is ambiguous, by a chosen region and
 * neighbouring face.
 */
#include "Red/test/red_build.h"

#include "Geo/geo_defs.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Sas/sas_defs.h"

#include <algorithm>

namespace {

Sas_arg
rec(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// The result is added to a MAKE_GEO_ message to reach the same message for another level: level 1
// adds 0, level 3 adds 2. This needs GEO_MODEL to be 1 and the messages to follow in level order.
int
level_offset(M_sub_type level)
{
  return static_cast<int>(level) - 1;
}

// The level is read back from the model, so the build steps cannot disagree with the one it was
// created with.
M_sub_type
level_of(const RedFixture &fx)
{
  return red_model_level(fx.m);
}

// Gives a new entity its level record. kind must match what d really points to, since d is cast by
// it alone. A level outside the range, as for a plain model, does nothing.
void
leveled(Desc_type kind, char *d, M_sub_type level)
{
  if (level < GEO_MODEL || level > MSH_MODEL)
    return;
  const int k = level_offset(level);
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

} // namespace

RedFixture
red_build_model(M_sub_type level)
{
  RedFixture fx;
  red_m_mr(&fx.m, &fx.outside);
  if (level >= GEO_MODEL && level <= MSH_MODEL) {
    sas_model(static_cast<Sas_message>(MAKE_GEO_MODEL + level_offset(level)), rec(fx.m->a_ptr), 0,
              0, 0);
    // The outside region comes into being with the model, not through a build step, so it gets its
    // level record here.
    leveled(REGION, reinterpret_cast<char *>(fx.outside), level);
  }
  return fx;
}

void
red_build_vertices(RedFixture &fx, const std::vector<float> &xyz, const RedStepCheck &check)
{
  // Three values make a vertex, and an incomplete triple at the end is dropped: seven values give
  // two vertices.
  for (size_t i = 0; i + 2 < xyz.size(); i += 3) {
    Shell *s = nullptr;
    Vertex *v = nullptr;
    // Each vertex starts as a shell of its own in the outside region; the edges join them later.
    red_m_sv(fx.outside, &s, &v);
    leveled(VERTEX, reinterpret_cast<char *>(v), level_of(fx));
    GeoPoint p{xyz[i], xyz[i + 1], xyz[i + 2]};
    sas_vertex(SET_XYZ, rec(v->a_ptr), rec(&p), 0, 0);
    fx.v.push_back(v);
    check("vertex");
  }
}

void
red_build_edges(RedFixture &fx,
                const std::vector<std::pair<int, int>> &pairs,
                const RedStepCheck &check)
{
  for (auto [a, b] : pairs) {
    Edge *e = nullptr;
    // Indices refer to fx.v over the whole fixture, so vertices added by a later call continue the
    // numbering. They are not range-checked.
    red_m_e(fx.v[static_cast<size_t>(a)], fx.v[static_cast<size_t>(b)], fx.outside, &e);
    leveled(EDGE, reinterpret_cast<char *>(e), level_of(fx));
    fx.e.push_back(e);
    check("edge");
  }
}

int
red_build_face(RedFixture &fx, const std::vector<int> &edges, const RedStepCheck &check)
{
  const int n = static_cast<int>(edges.size());
  std::vector<Edge *> el;
  std::vector<Face *> fl;
  std::vector<Orient> fo(static_cast<size_t>(n), UNSPECIFIED),
      eo(static_cast<size_t>(n), UNSPECIFIED);
  for (int i : edges) {
    Edge *e = fx.e[static_cast<size_t>(i)];
    el.push_back(e);
    Face *f = nullptr;
    // A wire edge leaves f null, which tells red_build_m_f that there is no neighbouring face at
    // that edge.
    red_g_fefirst(e, nullptr, &f);
    fl.push_back(f);
  }
  Face *f = nullptr;
  Loop *l = nullptr;
  Region *r = nullptr;
  Shell *s = nullptr;
  // The orientations go in as UNSPECIFIED, leaving their choice to this call. On failure nothing
  // is recorded and the check is not run.
  if (!red_build_m_f(n, el.data(), fl.data(), fo.data(), eo.data(), &f, &l, &r, &s))
    return 0;
  leveled(FACE, reinterpret_cast<char *>(f), level_of(fx));
  fx.f.push_back(f);
  // A region handed back with the face is recorded too, so a solid's interior can be found in
  // fx.regions once its last face is in.
  if (r) {
    leveled(REGION, reinterpret_cast<char *>(r), level_of(fx));
    fx.regions.push_back(r);
  }
  check("face");
  return 1;
}

namespace {

// Valid just for a use that belongs to a loop; use_toward tests upptr before calling it.
Region *
region_of(const Edgeuse *eu)
{
  return eu->up.eulu_ptr->lufu_ptr->fus_ptr->sr_ptr;
}

// The use of the face edge e whose tail is vt, on the side of region side (any side when
// null) and, when beside is one of the edge's faces, on beside; null when there is none.
Edgeuse *
use_toward(Edge *e, Vertex *vt, Region *side, Face *beside)
{
  std::vector<Edgeuse *> uses;
  Edgeuse *start = e->eeu_ptr, *eu = start;
  // Each round stores a use and its mate, then moves radially to the next face, so an edge with
  // two faces yields four uses.
  do {
    uses.push_back(eu);
    uses.push_back(eu->eueu_mate_ptr);
    eu = eu->eueu_mate_ptr->eueu_radial_ptr;
  } while (eu && eu != start);
  auto face_of = [](const Edgeuse *u) { return u->up.eulu_ptr->lufu_ptr->fuf_ptr; };
  // beside restricts the choice only at edges it actually touches. One beside can thus be passed
  // for a whole loop although it borders a single edge of it; a null beside restricts nothing.
  const bool on_beside = std::any_of(uses.begin(), uses.end(), [&](const Edgeuse *u) {
    return u->upptr == LOOPUSE && face_of(u) == beside;
  });
  for (Edgeuse *u : uses)
    if (u->upptr == LOOPUSE && u->euvu_ptr->vuv_ptr == vt && (!side || region_of(u) == side) &&
        (!on_beside || face_of(u) == beside))
      return u;
  return nullptr;
}

Vertex *
other_end(Edge *e, Vertex *v)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  return v == a ? b : v == b ? a : nullptr;
}

// The faces next to which the loop over el (in this order) goes at each used edge; false when
// the edges do not chain or an edge has no fitting use.
bool
place(const std::vector<Edge *> &el, Region *side, Face *beside, std::vector<Face *> &fl)
{
  const size_t n = el.size();
  Vertex *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  red_g_ve(el[n - 1], &a, &b);
  red_g_ve(el[0], &c, &d);
  // The loop starts at the vertex shared by the last and first edges. For edges 12, 20, 16, 10 of
  // the edge blocks that is vertex 2, and the walk goes on to 8, 11, 6 and back to 2. Without a
  // shared vertex the loop is skipped and the result is false.
  Vertex *cur = (a == c || b == c) ? c : (a == d || b == d) ? d : nullptr;
  fl.assign(n, nullptr);
  for (size_t i = 0; i < n && cur; i++) {
    Vertex *far = other_end(el[i], cur);
    if (!far)
      return false;
    if (el[i]->eeu_ptr->upptr == LOOPUSE) {
      // The use sought starts at far and so runs against the new loop, as neighbouring faces on
      // one side traverse their common edge in opposite directions. Wire edges keep a null face.
      Edgeuse *t = use_toward(el[i], far, side, beside);
      if (!t)
        return false;
      fl[i] = t->up.eulu_ptr->lufu_ptr->fuf_ptr;
    }
    cur = far;
  }
  return cur != nullptr;
}

} // namespace

int
red_build_face_on(RedFixture &fx,
                  const std::vector<int> &edges,
                  Region *side,
                  Face *beside,
                  const RedStepCheck &check)
{
  std::vector<Edge *> el;
  for (int i : edges)
    el.push_back(fx.e[static_cast<size_t>(i)]);
  // place reads the first and last edges and looks for the vertex between them, so it needs at
  // least two.
  if (el.size() < 2)
    return 0;
  std::vector<Face *> fl;
  // The edges may be listed in the direction that has no fitting uses on the wanted side. The
  // reversed order is tried once; place refills fl from the start, so nothing remains of the first
  // attempt.
  if (!place(el, side, beside, fl)) {
    std::reverse(el.begin(), el.end());
    if (!place(el, side, beside, fl))
      return 0;
  }
  const int n = static_cast<int>(el.size());
  std::vector<Orient> fo(el.size(), UNSPECIFIED), eo(el.size(), UNSPECIFIED);
  Face *f = nullptr;
  Loop *l = nullptr;
  Region *r = nullptr;
  Shell *s = nullptr;
  if (!red_build_m_f(n, el.data(), fl.data(), fo.data(), eo.data(), &f, &l, &r, &s))
    return 0;
  leveled(FACE, reinterpret_cast<char *>(f), level_of(fx));
  fx.f.push_back(f);
  if (r) {
    leveled(REGION, reinterpret_cast<char *>(r), level_of(fx));
    fx.regions.push_back(r);
  }
  check("face");
  return 1;
}

RedFixture
red_build_tetrahedron(M_sub_type level, const RedStepCheck &check)
{
  // The corners are the origin and the unit points on the three axes; the fourth face closes the
  // solid.
  RedFixture fx = red_build_model(level);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, check);
  // Edges 0:01 1:12 2:20 3:03 4:13 5:23
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}}, check);
  red_build_face(fx, {0, 1, 2}, check);
  red_build_face(fx, {0, 4, 3}, check);
  red_build_face(fx, {2, 3, 5}, check);
  red_build_face(fx, {1, 5, 4}, check);
  return fx;
}

RedFixture
red_build_cube(M_sub_type level, const RedStepCheck &check)
{
  RedFixture fx = red_build_model(level);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1},
                     check);
  // Bottom 0-3, top 4-7, verticals 8-11.
  red_build_edges(fx,
                  {{0, 1},
                   {1, 2},
                   {2, 3},
                   {3, 0},
                   {4, 5},
                   {5, 6},
                   {6, 7},
                   {7, 4},
                   {0, 4},
                   {1, 5},
                   {2, 6},
                   {3, 7}},
                  check);
  // In each face list, consecutive edges share a vertex: the front runs 0-1, 1-5, 5-4, 4-0. Keep
  // the order of these calls, because red_build_edge_blocks takes the y=1 face as fx.f[3].
  red_build_face(fx, {0, 1, 2, 3}, check);   // bottom
  red_build_face(fx, {0, 9, 4, 8}, check);   // front y=0
  red_build_face(fx, {1, 10, 5, 9}, check);  // right x=1
  red_build_face(fx, {2, 11, 6, 10}, check); // back y=1
  red_build_face(fx, {3, 8, 7, 11}, check);  // left x=0
  red_build_face(fx, {4, 5, 6, 7}, check);   // top
  return fx;
}

RedFixture
red_build_split_cube(M_sub_type level, const RedStepCheck &check)
{
  RedFixture fx = red_build_model(level);
  std::vector<float> xyz;
  // The ring at height index k holds vertices 4k to 4k+3, so a vertex and the one above it differ
  // by 4.
  for (float z : {0.0f, 0.5f, 1.0f})
    xyz.insert(xyz.end(), {0, 0, z, 1, 0, z, 1, 1, z, 0, 1, z});
  red_build_vertices(fx, xyz, check);
  // Rings: 0-3 bottom, 4-7 middle, 8-11 top; verticals 12-15 lower, 16-19 upper.
  std::vector<std::pair<int, int>> pairs;
  // The remainder closes each ring: for ring 2 and i 3 the edge joins vertices 11 and 8.
  for (int ring = 0; ring < 3; ring++)
    for (int i = 0; i < 4; i++)
      pairs.push_back({4 * ring + i, 4 * ring + (i + 1) % 4});
  // Storey 1 with i 2 gives edge 18, from vertex 6 to vertex 10.
  for (int storey = 0; storey < 2; storey++)
    for (int i = 0; i < 4; i++)
      pairs.push_back({4 * storey + i, 4 * storey + i + 4});
  red_build_edges(fx, pairs, check);
  red_build_face(fx, {0, 1, 2, 3}, check);
  // For storey 1 and i 3 the edges are 7, 16, 11 and 19, which run through vertices 7, 4, 8, 11
  // and back to 7.
  for (int storey = 0; storey < 2; storey++)
    for (int i = 0; i < 4; i++)
      red_build_face(
          fx,
          {4 * storey + i, 12 + 4 * storey + (i + 1) % 4, 4 * storey + 4 + i, 12 + 4 * storey + i},
          check);
  // The top closes the box, and the middle face needs the region this produces; if no region was
  // recorded it is left out. When all faces are made, the middle one is the last, fx.f[10].
  red_build_face(fx, {8, 9, 10, 11}, check);
  // Inside the closed box, next to the inner sides of the faces around the middle ring.
  if (!fx.regions.empty())
    red_build_face_on(fx, {4, 5, 6, 7}, fx.regions[0], nullptr, check);
  return fx;
}

RedFixture
red_build_edge_blocks(M_sub_type level, const RedStepCheck &check)
{
  RedFixture fx = red_build_cube(level, check);
  // Vertices 8-13: (2,1,0) (2,2,0) (1,2,0), then the same at z 1; with the cube's 2 (1,1,0)
  // and 6 (1,1,1) they are the second block's corners.
  red_build_vertices(fx, {2, 1, 0, 2, 2, 0, 1, 2, 0, 2, 1, 1, 2, 2, 1, 1, 2, 1}, check);
  // Edges 12-15 bottom ring, 16-19 top ring, 20-22 verticals (the fourth is the shared e[10]).
  red_build_edges(fx,
                  {{2, 8},
                   {8, 9},
                   {9, 10},
                   {10, 2},
                   {6, 11},
                   {11, 12},
                   {12, 13},
                   {13, 6},
                   {8, 11},
                   {9, 12},
                   {10, 13}},
                  check);
  // The second block is built from outside the cube, so uses facing the cube's interior are ruled
  // out at the shared edge.
  Region *outside = fx.outside;
  Face *cube_back = fx.f[3]; // y = 1, the cube's face on e[10] that faces x < 1
  // All four edges are still wires here, so region and neighbour do not influence this first face.
  red_build_face_on(fx, {12, 13, 14, 15}, outside, nullptr, check);   // bottom
  red_build_face_on(fx, {12, 20, 16, 10}, outside, nullptr, check);   // y = 1
  // Edge 10 now carries three faces, the cube's two and the y=1 face just added, so the region
  // alone could leave more than one candidate. Naming the cube's back face settles it; the other
  // edges of the loop do not touch that face and are chosen by region.
  red_build_face_on(fx, {10, 19, 22, 15}, outside, cube_back, check); // x = 1
  red_build_face_on(fx, {14, 22, 18, 21}, outside, nullptr, check);   // y = 2
  red_build_face_on(fx, {13, 21, 17, 20}, outside, nullptr, check);   // x = 2
  // The top is the last of the second block's six faces, after which four faces meet at edge 10.
  red_build_face_on(fx, {16, 17, 18, 19}, outside, nullptr, check);   // top
  return fx;
}
