// Replacing the patches inside three or four corners: the sides between the corners found or
// made on the radial-edge database (an existing edge, an edge across a shared face, or a path of
// edges across the faces between them), the faces around the sides, and the removal of the faces
// inside the sides with the modeler objects that stood for them.
#include "Gobj/gobj_red_int.h"

#include "Gobj/gobj_int.h"

#include "Red/red_addgeo.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_delgeo.h"
#include "Red/red_facefunc.h"
#include "Red/red_incl.h"
#include "Red/red_split_geo.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_sgquery.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

GeoPoint
sub(const GeoPoint &a, const GeoPoint &b)
{
  // Gives the vector from b to a; the direction matters to callers that take dot products of the
  // result.
  return GeoPoint{a.x - b.x, a.y - b.y, a.z - b.z};
}
float
dot(const GeoPoint &a, const GeoPoint &b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
float
norm(const GeoPoint &a)
{
  return std::sqrt(dot(a, a));
}
GeoPoint
unit(const GeoPoint &a)
{
  const float n = norm(a);
  // A zero vector comes back unchanged instead of being divided by zero. In traverse_faces a
  // corner that coincides with its target therefore gives a zero direction, and the trial points
  // all stay on the corner.
  return n > 0 ? GeoPoint{a.x / n, a.y / n, a.z / n} : a;
}
// Compares axis by axis, so the tolerance is a box and not a sphere: with t = 0.001 two points
// that differ by 0.001 on all three axes still match, although they lie about 0.0017 apart.
bool
within(const GeoPoint &a, const GeoPoint &b, float t)
{
  return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t && std::fabs(a.z - b.z) <= t;
}

// Null for a null face or one without an attribute pointer, so callers test the result before they
// use its functions.
Fgeomdesc_attr *
fdesc(Face *f)
{
  return f && f->a_ptr ? reinterpret_cast<Fgeomdesc_attr *>(
                             sas_face(GET_F_GEOMDESC, reinterpret_cast<Sas_arg>(f->a_ptr), 0, 0, 0))
                       : nullptr;
}

// Sets the space tolerance and the two parametric ones together. A tol of 0.01 with ratios 2 and
// 0.5 gives mu_tol 0.02 and mv_tol 0.005; without a maptol_func both ratios stay 1 and the three
// are equal.
void
map_tols(Fgeomdesc_attr *d, Map_pnt *mp, float tol)
{
  float ratio[2] = {1, 1};
  if (d && d->maptol_func)
    d->maptol_func(d, ratio);
  mp->c_tol = tol;
  mp->mu_tol = tol * ratio[0];
  mp->mv_tol = tol * ratio[1];
}

// A growing list in utl_calloc memory. It has no destructor: traverse_patches hands the array to a
// BoundEdge, and RED_FreeSides releases it with utl_free.
struct Edges {
  Edge **list = nullptr;
  int n = 0, alloc = 0;
  void add(Edge *e, int step)
  {
    // With a step of 10 the first add allocates ten places and the eleventh moves the list to an
    // array of twenty, so a pointer to the old list is stale after an add.
    if (n == alloc) {
      auto *grown =
          static_cast<Edge **>(utl_calloc(static_cast<unsigned>(alloc + step), sizeof(Edge *)));
      if (list) {
        std::memcpy(grown, list, sizeof(Edge *) * static_cast<size_t>(n));
        utl_free(list);
      }
      list = grown;
      alloc += step;
    }
    list[n++] = e;
  }
};

// The first edge common to the two vertices.
Edge *
edge_betwn_vts(Vertex *a, Vertex *b)
{
  for (Edge *e : red_vt_edges(a))
    if (red_other_end(e, a) == b)
      return e;
  return nullptr;
}

// The first face common to the two vertices.
Face *
vts_on_same_face(Vertex *a, Vertex *b)
{
  const std::vector<Face *> fb = red_vt_faces(b);
  for (Face *f : red_vt_faces(a))
    if (std::find(fb.begin(), fb.end(), f) != fb.end())
      return f;
  return nullptr;
}

// An edge across the face between two of its vertices.
int
add_edge_on_face(Vertex *a, Vertex *b, Face *f, float tol, Edge **e)
{
  Map_pnt mp[2]{};
  Fgeomdesc_attr *d = fdesc(f);
  Vertex *v[2] = {a, b};
  for (int k = 0; k < 2; k++) {
    // The closest-point call gets a copy by address; the map point below takes its coordinates
    // from the vertex again, whatever became of the copy.
    GeoPoint p = red_vt_xyz(v[k]);
    GeoSurfPar par{0, 0};
    if (sgClstParToPt(f, &p, &par, nullptr) != sgTrue)
      return 0;
    mp[k].face = f;
    mp[k].f_type = GEO;
    map_tols(d, &mp[k], tol);
    const GeoPoint at = red_vt_xyz(v[k]);
    mp[k].x = at.x;
    mp[k].y = at.y;
    mp[k].z = at.z;
    mp[k].u = par.u;
    mp[k].v = par.v;
    mp[k].vt = v[k];
  }
  // Success needs both the return value 1 and an edge, so callers can add the edge to a side
  // without testing it for null.
  return red_a_ge(mp, e) == 1 && *e ? 1 : 0;
}

// Splits the edge at the map point's position; the split vertex is the end the two share.
int
split_edge(Edge *e, const Map_pnt &mp, float tol, Vertex **split)
{
  const auto *d = reinterpret_cast<const Egeomdesc_attr *>(
      sas_edge(GET_E_GEOMDESC, reinterpret_cast<Sas_arg>(e->a_ptr), 0, 0, 0));
  if (!d || !d->proxmty_func)
    return 0;
  GeoPoint pt{mp.x, mp.y, mp.z}, tangent{0, 0, 0};
  float ratio = 0, t = tol;
  // The proximity function receives pt and ratio by address, and the split uses them as it leaves
  // them rather than the map point's own coordinates.
  if (!d->proxmty_func(&t, reinterpret_cast<Edge_attrib *>(e->a_ptr), &pt, &ratio, &tangent))
    return 0;
  EdgPnt ep{e, GEO, pt.x, pt.y, pt.z, ratio};
  Edge *newe = nullptr;
  if (!red_spt_ge(&ep, &newe) || !newe)
    return 0;
  // An edge P-Q split at S leaves two edges, P-S and S-Q, in either direction. Comparing all four
  // ends finds S without relying on which half the old edge kept.
  Vertex *a = nullptr, *b = nullptr, *c = nullptr, *g = nullptr;
  red_edge_ends(e, &a, &b);
  red_edge_ends(newe, &c, &g);
  *split = (a == c || a == g) ? a : (b == c || b == g) ? b : nullptr;
  return *split ? 1 : 0;
}

// Of the candidate faces that hold the point (projected) the one whose parametric centre lies
// nearest the target.
Face *
clstpt_face(float tol, const std::vector<Face *> &faces, const GeoPoint &pt, const GeoPoint &target)
{
  Face *best = nullptr;
  float best_d = 0;
  for (Face *f : faces) {
    Fgeomdesc_attr *d = fdesc(f);
    // A face that cannot project a point is passed over; it does not end the search.
    if (!d || !d->proxmty_func)
      continue;
    Map_pnt mp{};
    mp.face = f;
    mp.f_type = GEO;
    mp.x = pt.x;
    mp.y = pt.y;
    mp.z = pt.z;
    map_tols(d, &mp, tol);
    if (!d->proxmty_func(d, &mp))
      continue;
    Edgeuse *eu = nullptr;
    // Points on the border count as well as inner ones, since a trial point close to a vertex
    // often falls on an edge between two faces.
    if (!red_i_finclsn(&mp, f) && !red_i_proxfbdry(&mp, f, &eu))
      continue;
    GeoSurfPar par{0, 0};
    sgParCenter(f, &par);
    GeoPoint c{0, 0, 0};
    sgPtAtPar(f, &par, &c);
    const float dist = norm(sub(c, target));
    // The first face that qualifies is taken whatever its distance; after that only a strictly
    // nearer one replaces it, so equal distances keep the earlier face.
    if (!best || dist < best_d) {
      best = f;
      best_d = dist;
    }
  }
  return best;
}

// The point where the line along the face's normal through pt meets the face.
bool
hit_face(Face *f, const GeoLine &line, float tol, Map_pnt *mp)
{
  Fgeomdesc_attr *d = fdesc(f);
  if (!d || !d->hit_func)
    return false;
  *mp = Map_pnt{};
  mp->face = f;
  mp->f_type = GEO;
  map_tols(d, mp, tol);
  float t = 0;
  if (!d->hit_func(d, &line, &t, mp))
    return false;
  // The tolerances are set again because hit_func has written to the map point, and the tests
  // below should start from the same values whatever it left there.
  map_tols(d, mp, tol);
  Edgeuse *eu = nullptr;
  if (red_i_finclsn(mp, f))
    return true;
  // The border has to be accepted: traverse_faces aims at the place where its line crosses a side
  // of the face.
  if (red_i_proxfbdry(mp, f, &eu)) {
    if (d->eval_func)
      d->eval_func(d, mp, 0, nullptr);
    return true;
  }
  return false;
}

// 2-D crossing test in the plane's frame.
bool
inside_polygon(const std::vector<GeoPoint> &poly, const GeoNormPlane &pl, const GeoPoint &p)
{
  auto uv = [&](const GeoPoint &q) {
    const GeoPoint r = sub(q, pl.a);
    return std::pair<float, float>{dot(r, pl.u), dot(r, pl.v)};
  };
  const auto [px, py] = uv(p);
  bool in = false;
  // Starts with the closing side from the last point to the first, which needs at least one point;
  // face_polygon guarantees three.
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const auto [xi, yi] = uv(poly[i]);
    const auto [xj, yj] = uv(poly[j]);
    // A side counts when its ends lie on different sides of the horizontal through p, which also
    // keeps yj - yi from being zero. In the unit square (0.5, 0.5) is left of the side at x = 1
    // but not of the one at x = 0: one crossing, so inside.
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
      in = !in;
  }
  return in;
}

// Drops the point onto the plane along its normal, which has to be of unit length for h to be a
// distance. With the plane z = 0 the point (1, 2, 3) has h = 3 and becomes (1, 2, 0).
GeoPoint
project(const GeoNormPlane &pl, const GeoPoint &p)
{
  const float h = dot(sub(p, pl.a), pl.n);
  return GeoPoint{p.x - h * pl.n.x, p.y - h * pl.n.y, p.z - h * pl.n.z};
}

// The vertices of the face's loops in loop order and the loops' edges in the same order.
bool
face_polygon(Face *f, std::vector<Vertex *> *vts, std::vector<Edge *> *edges)
{
  int nv = 0, ne = 0;
  red_g_nvf(f, &nv);
  red_g_nef(f, &ne);
  // Less than three vertices give no outline, and with more edges than vertices the edges could
  // not be paired one to one with the vertices.
  if (nv < 3 || ne > nv)
    return false;
  vts->assign(static_cast<size_t>(nv), nullptr);
  red_g_vflist(f, vts->data(), nv);
  // Edge k joins vertex k and k + 1.
  edges->clear();
  for (int k = 0; k < nv; k++) {
    Edge *e =
        edge_betwn_vts((*vts)[static_cast<size_t>(k)], (*vts)[static_cast<size_t>((k + 1) % nv)]);
    // Two consecutive vertices without a common edge, as where the list passes from one loop to
    // another, make the face unusable for the trace.
    if (!e)
      return false;
    edges->push_back(e);
  }
  return true;
}

// The path of edges across the faces from vertex i to the next point.
int
traverse_faces(Vertex **verts, const GeoPoint *pts, int n, int i, float t, Edges *side)
{
  // Wraps round, so the side after the last corner returns to the first: with four corners, i = 3
  // leads to j = 0.
  const int j = (i + 1) % n;
  const GeoPoint target = pts[j];
  Vertex *tv = verts[j];
  Vertex *cur = verts[i];
  // The working tolerance only shrinks along the path: it is a fiftieth of the shortest projected
  // side met so far and at most 1. A shortest side of 2 gives 0.04.
  float m = 1.0f;
  // A path never needs to cross more faces than the database holds: a trace beyond that runs
  // in a cycle.
  const int bound = RED_PathFaceBound();
  for (int crossed = 0;; crossed++) {
    if (crossed >= bound) {
      std::printf("The path between two corners crosses more than the %d faces of the "
                  "database.\n",
                  bound);
      std::fflush(stdout);
      return 0;
    }
    const GeoPoint at = red_vt_xyz(cur);
    const GeoPoint dir = unit(sub(target, at));
    Face *f = nullptr;
    const std::vector<Face *> around = red_vt_faces(cur);
    // Steps a little way from the vertex towards the target to learn which of the faces around it
    // lies ahead. With t = 0.001 the trials go out 0.002 to 0.009; the tolerance is half the step,
    // so it does not reach back to the vertex, where all the faces meet.
    for (int k = 2; k <= 9 && !f; k++) {
      const float s = static_cast<float>(k) * t;
      const GeoPoint trial{at.x + dir.x * s, at.y + dir.y * s, at.z + dir.z * s};
      f = clstpt_face(s / 2, around, trial, target);
    }
    if (!f)
      return 0;
    // For the starting corner traverse_patches has already ruled out both a common edge and a
    // common face, so these two tests end the path only after at least one crossing.
    if (Edge *e = edge_betwn_vts(cur, tv)) {
      side->add(e, 10);
      return 1;
    }
    if (Face *g = vts_on_same_face(cur, tv)) {
      Edge *e = nullptr;
      if (!add_edge_on_face(cur, tv, g, t, &e))
        return 0;
      side->add(e, 10);
      return 1;
    }
    // The search for the way out of the face is done flat, with the outline and the target
    // projected into the plane fitted to the face.
    GeoNormPlane pl{};
    if (!red_lst_sqr_plane(f, &pl))
      return 0;
    std::vector<Vertex *> vts;
    std::vector<Edge *> edges;
    if (!face_polygon(f, &vts, &edges))
      return 0;
    std::vector<GeoPoint> poly;
    int here = -1;
    for (size_t k = 0; k < vts.size(); k++) {
      poly.push_back(project(pl, red_vt_xyz(vts[k])));
      // Finds the current vertex in the outline by its position in space, before projection. The
      // index is needed below to leave out this vertex and the two sides that meet in it.
      if (within(red_vt_xyz(vts[k]), at, t))
        here = static_cast<int>(k);
    }
    if (here < 0)
      return 0;
    for (size_t k = 0; k < poly.size(); k++) {
      const float d = norm(sub(poly[k], poly[(k + 1) % poly.size()])) / 50.0f;
      // Sides that project to zero length are left out, as they would bring the tolerance down to
      // zero.
      if (d > 0 && d < m)
        m = d;
    }
    const GeoPoint tp = project(pl, target), cp = poly[static_cast<size_t>(here)];
    // The target is not a vertex of this face, or the common-face test above would have caught it.
    // When it still projects inside the outline, the path ends in this face instead of going on to
    // a side.
    if (inside_polygon(poly, pl, tp)) {
      Map_pnt mp{};
      mp.x = target.x;
      mp.y = target.y;
      mp.z = target.z;
      mp.c_tol = m;
      Vertex *nv = nullptr;
      if (red_a_gv(FACE, GEO, &mp, &nv, reinterpret_cast<char *>(f)) && nv) {
        Edge *e = nullptr;
        if (add_edge_on_face(cur, nv, f, m, &e))
          side->add(e, 10);
      }
      return 1;
    }
    const GeoPoint to_t = unit(sub(tp, cp));
    Vertex *next = nullptr;
    // Straight along an existing side of the face to one of its vertices.
    for (size_t k = 0; k < poly.size() && !next; k++) {
      if (static_cast<int>(k) == here)
        continue;
      // Both directions have unit length, so the dot product is the cosine of the angle between
      // them: 1 for the same heading, 0 at right angles, -1 for the opposite one.
      if (std::fabs(1.0f - dot(unit(sub(poly[k], cp)), to_t)) < m) {
        Edge *e = edge_betwn_vts(cur, vts[k]);
        if (!e)
          return 0;
        side->add(e, 10);
        next = vts[k];
      }
    }
    // Across the face to a vertex the line passes within m.
    for (size_t k = 0; k < poly.size() && !next; k++) {
      if (static_cast<int>(k) == here)
        continue;
      // Splits the way to the vertex into a part along the line and a part across it. For r = (3,
      // 0.01, 0) and to_t = (1, 0, 0) the part along is 3 and the rest is 0.01 long, which passes
      // with m = 0.04.
      const GeoPoint r = sub(poly[k], cp);
      const float along = dot(r, to_t);
      const GeoPoint off{r.x - along * to_t.x, r.y - along * to_t.y, r.z - along * to_t.z};
      if (norm(off) < m) {
        Edge *e = nullptr;
        if (!add_edge_on_face(cur, vts[k], f, t, &e))
          return 0;
        side->add(e, 10);
        next = vts[k];
      }
    }
    // Across the face to the first side the segment crosses, split there.
    for (size_t k = 0; k < poly.size() && !next; k++) {
      const size_t k1 = (k + 1) % poly.size();
      // The two sides that meet in the current vertex touch the line at its very start and would
      // be taken for a crossing there.
      if (static_cast<int>(k) == here || static_cast<int>(k1) == here)
        continue;
      // The directions keep their full length, so t1 and t2 are fractions of the segment and of
      // the side. From (0, 0) to (4, 0) against a side from (2, -1) to (2, 1) both are 0.5, and
      // the crossing is at (2, 0).
      const GeoLine l1{cp, sub(tp, cp)}, l2{poly[k], sub(poly[k1], poly[k])};
      GeoLine perp{};
      GeoPointPar t1 = 0, t2 = 0, t3 = 0;
      if (GeoPerpLine(&l1, &l2, &perp, &t1, &t2, &t3) != GeoValid)
        continue;
      const GeoPoint cross{l1.e.y * l2.e.z - l1.e.z * l2.e.y, l1.e.z * l2.e.x - l1.e.x * l2.e.z,
                           l1.e.x * l2.e.y - l1.e.y * l2.e.x};
      // Scaling t3 by the length of the cross product turns it into the gap between the two lines,
      // which can be compared with m. The ranges of t1 and t2 keep the crossing on both segments
      // and not on their extensions.
      if (std::fabs(t3) * norm(cross) > m || t1 < 0 || t1 > 1 || t2 < 0 || t2 > 1)
        continue;
      const GeoPoint hit{cp.x + t1 * l1.e.x, cp.y + t1 * l1.e.y, cp.z + t1 * l1.e.z};
      Map_pnt mp{};
      // The crossing was found in the fitted plane, which a curved face leaves; following the
      // normal brings it back to the face before the edge is split.
      if (!hit_face(f, GeoLine{hit, pl.n}, m, &mp))
        return 0;
      Vertex *split = nullptr;
      // Relies on face_polygon's order, where edge k belongs to the side from point k to k + 1.
      // The split makes the vertex and edge lists out of date, so each pass of the loop builds
      // them anew.
      if (!split_edge(edges[k], mp, m, &split))
        return 0;
      Edge *e = nullptr;
      if (!add_edge_on_face(cur, split, f, t, &e))
        return 0;
      side->add(e, 10);
      next = split;
    }
    if (!next)
      return 0;
    cur = next;
    // Arrival is also judged by position, since a split vertex can land on the target without
    // being the target's own vertex.
    if (within(red_vt_xyz(cur), target, t))
      return 1;
  }
}

// Adds the faces beside the edge that are not listed yet, so a face that touches several sides
// appears once. remove_patches accepts its starting face only if it is in this list.
void
add_bnd_faces(BoundFace *faces, Edge *e)
{
  for (Face *f : red_edge_faces(e)) {
    if (std::find(faces->faces, faces->faces + faces->n_faces, f) != faces->faces + faces->n_faces)
      continue;
    if (faces->n_faces == faces->n_alloc) {
      auto *grown = static_cast<Face **>(
          utl_calloc(static_cast<unsigned>(faces->n_alloc + 10), sizeof(Face *)));
      if (faces->faces) {
        std::memcpy(grown, faces->faces, sizeof(Face *) * static_cast<size_t>(faces->n_faces));
        utl_free(faces->faces);
      }
      faces->faces = grown;
      faces->n_alloc += 10;
    }
    faces->faces[faces->n_faces++] = f;
  }
}

// Finds or makes one list of edges for each side and collects the faces beside them. Returns 1
// with lists the caller has to release through RED_FreeSides, or 0 with everything already
// released and cleared.
int
traverse_patches(int n, const GeoCoord *points, BoundEdge *sides, BoundFace *faces)
{
  *faces = BoundFace{};
  faces->n_alloc = 10;
  faces->faces = static_cast<Face **>(utl_calloc(10, sizeof(Face *)));
  // Two corners have a single side between them; a way back would only repeat it. Three or four
  // corners form a closed ring with as many sides as corners.
  const int n_sides = n == 2 ? 1 : n;
  for (int k = 0; k < n_sides; k++)
    sides[k] = BoundEdge{};
  red_found_clear();
  if (n < 2 || n > 4 || red_i_emptydb()) {
    RED_FreeSides(n_sides, sides, faces);
    return 0;
  }
  std::vector<GeoPoint> pts(points, points + n);
  // The tolerance is a thousandth of the shortest side and at most 1: with sides of 10 and 4 it is
  // 0.004.
  float t = 1.0f;
  for (int k = 0; k < n_sides; k++)
    t = std::min(t, norm(sub(pts[static_cast<size_t>(k)], pts[static_cast<size_t>((k + 1) % n)])) /
                        1000.0f);
  std::vector<Vertex *> verts(static_cast<size_t>(n), nullptr);
  std::vector<int> found(static_cast<size_t>(n), 0);
  red_chk_verts(t, n, pts.data(), verts.data(), found.data());
  for (int i = 0; i < n_sides; i++) {
    Vertex *a = verts[static_cast<size_t>(i)], *b = verts[static_cast<size_t>((i + 1) % n)];
    Edges side;
    // A corner for which red_chk_verts gave no vertex fails its side, and with it the whole call.
    bool ok = a && b;
    if (ok) {
      if (Edge *e = edge_betwn_vts(a, b)) {
        side.add(e, 10);
      } else if (Face *f = vts_on_same_face(a, b)) {
        Edge *e = nullptr;
        ok = add_edge_on_face(a, b, f, t, &e) != 0;
        if (ok)
          side.add(e, 10);
      } else {
        ok = traverse_faces(verts.data(), pts.data(), n, i, t, &side) != 0 && side.n > 0;
      }
    }
    // Handed over before the result is tested, so that a list left half filled by a failed trace
    // is released by RED_FreeSides too.
    sides[i].edges = side.list;
    sides[i].n_edges = side.n;
    if (!ok) {
      RED_FreeSides(n_sides, sides, faces);
      return 0;
    }
    for (int k = 0; k < side.n; k++)
      add_bnd_faces(faces, side.list[k]);
  }
  return 1;
}

// ---- Removing the enclosed faces ----

std::vector<Vertex *>
bnd_vertices(int n_sides, const BoundEdge *sides)
{
  // Neighbouring edges share their ends, so each vertex is kept once: four sides of one edge each
  // give four vertices, not eight. Repeats would also pull the centroid in corner_face towards
  // them.
  std::vector<Vertex *> out;
  for (int s = 0; s < n_sides; s++)
    for (int k = 0; k < sides[s].n_edges; k++) {
      Vertex *a = nullptr, *b = nullptr;
      red_edge_ends(sides[s].edges[k], &a, &b);
      for (Vertex *v : {a, b})
        if (v && std::find(out.begin(), out.end(), v) == out.end())
          out.push_back(v);
    }
  return out;
}

// The mean of the positions. An empty list is divided by 1 and gives the origin.
GeoPoint
centroid(const std::vector<Vertex *> &vts)
{
  GeoPoint c{0, 0, 0};
  for (Vertex *v : vts) {
    const GeoPoint p = red_vt_xyz(v);
    c.x += p.x;
    c.y += p.y;
    c.z += p.z;
  }
  const float n = vts.empty() ? 1.0f : static_cast<float>(vts.size());
  return GeoPoint{c.x / n, c.y / n, c.z / n};
}

// Picks the face in the corner where the first and the last side meet: one that has both edges or,
// failing that, the face beside the first edge that reaches furthest towards the middle of the
// boundary.
Face *
corner_face(Edge *first, Edge *last, const std::vector<Vertex *> &bnd)
{
  const std::vector<Face *> fl = red_edge_faces(last);
  for (Face *f : red_edge_faces(first))
    if (std::find(fl.begin(), fl.end(), f) != fl.end())
      return f;
  Vertex *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  red_edge_ends(first, &a, &b);
  red_edge_ends(last, &c, &d);
  Vertex *corner = (a == c || a == d) ? a : (b == c || b == d) ? b : nullptr;
  if (!corner)
    return nullptr;
  const GeoPoint k = red_vt_xyz(corner), mid = sub(centroid(bnd), k);
  Face *best = nullptr;
  float best_dot = 0;
  for (Face *f : red_edge_faces(first)) {
    int nv = 0;
    red_g_nvf(f, &nv);
    std::vector<Vertex *> vts(static_cast<size_t>(std::max(nv, 0)), nullptr);
    if (nv > 0)
      red_g_vflist(f, vts.data(), nv);
    // Measured from the corner, a larger product means further inwards. With mid = (1, 1) a face
    // centred at (0.5, 0.3) scores 0.8 and one at (0.5, -0.3) scores 0.2, so the first is taken.
    const float dd = dot(mid, sub(centroid(vts), k));
    if (!best || dd > best_dot) {
      best = f;
      best_dot = dd;
    }
  }
  return best;
}

// Marks the limit of the removal: an edge found here is neither merged across nor listed with the
// objects to go.
bool
is_side_edge(int n_sides, const BoundEdge *sides, Edge *e)
{
  for (int s = 0; s < n_sides; s++)
    if (std::find(sides[s].edges, sides[s].edges + sides[s].n_edges, e) !=
        sides[s].edges + sides[s].n_edges)
      return true;
  return false;
}

// Vertices on the sides are left out because the new patch still needs them; one without a modeler
// object is skipped.
void
list_vertices_off_sides(OdcObject model,
                        const std::vector<Vertex *> &vts,
                        const std::vector<Vertex *> &bnd)
{
  for (Vertex *v : vts) {
    if (std::find(bnd.begin(), bnd.end(), v) != bnd.end())
      continue;
    OdcObject p = 0;
    if (GetVertZarObject(model, v, &p))
      red_found_add(p);
  }
}

// Merges the neighbours into the corner face, one inner edge at a time, until no inner edge has a
// second face, and then deletes that one face. The modeler objects are gathered with red_found_add
// on the way, while the topology they stand for can still be asked for them.
int
remove_patches(OdcObject model, BoundFace *faces, int n_sides, BoundEdge *sides)
{
  if (n_sides < 1 || !sides || sides[0].n_edges < 1 || sides[n_sides - 1].n_edges < 1)
    return 0;
  const std::vector<Vertex *> bnd = bnd_vertices(n_sides, sides);
  Face *corner =
      corner_face(sides[0].edges[0], sides[n_sides - 1].edges[sides[n_sides - 1].n_edges - 1], bnd);
  if (!corner || !faces ||
      std::find(faces->faces, faces->faces + faces->n_faces, corner) ==
          faces->faces + faces->n_faces)
    return 0;
  // Reads the corner face's edges afresh at each call, because every merge changes them. With any
  // set it returns whatever edge is not on a side; otherwise the edge must also have a second face
  // to merge.
  auto inner_edge = [&](bool any) -> Edge * {
    int ne = 0;
    red_g_nef(corner, &ne);
    std::vector<Edge *> edges(static_cast<size_t>(std::max(ne, 0)), nullptr);
    if (ne > 0)
      red_g_eflist(corner, edges.data(), ne);
    for (Edge *e : edges) {
      if (!e || is_side_edge(n_sides, sides, e))
        continue;
      if (any || red_edge_faces(e).size() > 1)
        return e;
    }
    return nullptr;
  };
  // A corner face bounded by the sides alone ends the call here with 0, before anything is listed
  // or deleted.
  if (!inner_edge(true))
    return 0;
  // One pass for each face in the database, and one more, is enough to merge them all; the limit
  // ends the loop even if the edges never run out.
  const size_t limit = red_all_faces().size() + 1;
  for (size_t step = 0; step < limit; step++) {
    Edge *e = inner_edge(false);
    if (!e)
      break;
    Face *other = nullptr;
    for (Face *f : red_edge_faces(e))
      if (f != corner)
        other = f;
    if (!other)
      break;
    // The objects of the neighbour, the edge and its ends have to be looked up before the merge
    // joins the two faces across that edge.
    red_found_add(red_face_obj(other));
    OdcObject c = 0;
    if (GetEdgeZarObject(model, e, &c))
      red_found_add(c);
    Vertex *a = nullptr, *b = nullptr;
    red_edge_ends(e, &a, &b);
    list_vertices_off_sides(model, {a, b}, bnd);
    if (!red_merge_face_topology(e, corner))
      return 0;
  }
  // The merged face is listed with what it still holds off the sides, again before the deletion:
  // edges that had no second face, and their vertices.
  red_found_add(red_face_obj(corner));
  int nv = 0, ne = 0;
  red_g_nvf(corner, &nv);
  red_g_nef(corner, &ne);
  std::vector<Vertex *> vts(static_cast<size_t>(std::max(nv, 0)), nullptr);
  std::vector<Edge *> edges(static_cast<size_t>(std::max(ne, 0)), nullptr);
  if (nv > 0)
    red_g_vflist(corner, vts.data(), nv);
  if (ne > 0)
    red_g_eflist(corner, edges.data(), ne);
  list_vertices_off_sides(model, vts, bnd);
  for (Edge *e : edges) {
    OdcObject c = 0;
    if (e && !is_side_edge(n_sides, sides, e) && GetEdgeZarObject(model, e, &c))
      red_found_add(c);
  }
  if (!red_del_face(corner))
    return 0;
  // What the removal left hanging: wire edges and isolated vertices. The sides themselves are
  // never listed: the new patch is bounded by their curves, also where no face is left beside
  // them.
  for (Edge *e : red_all_edges()) {
    int nf = 0;
    red_g_nfe(e, &nf);
    OdcObject c = 0;
    if (nf == 0 && !is_side_edge(n_sides, sides, e) && GetEdgeZarObject(model, e, &c))
      red_found_add(c);
  }
  // Has to follow the deletion, since a vertex may lose its last edge only then.
  for (Vertex *v : red_all_vertices()) {
    int nev = 0;
    red_g_nev(v, &nev);
    OdcObject p = 0;
    if (nev == 0 && std::find(bnd.begin(), bnd.end(), v) == bnd.end() &&
        GetVertZarObject(model, v, &p))
      red_found_add(p);
  }
  return 1;
}

} // namespace

// Releases the lists but not the sides array, which belongs to the caller. Pointers and counts are
// cleared, so a second call does nothing, and either argument may be null.
void
RED_FreeSides(int n_sides, BoundEdge *sides, BoundFace *faces)
{
  for (int k = 0; k < n_sides && sides; k++) {
    if (sides[k].edges)
      utl_free(sides[k].edges);
    sides[k].edges = nullptr;
    sides[k].n_edges = 0;
  }
  if (faces) {
    if (faces->faces)
      utl_free(faces->faces);
    *faces = BoundFace{};
  }
}

// Message entry: the arguments are the number of corners, the points, the sides and the faces, in
// that order. The sides array needs room for one entry per side.
OdcReturnVal
red_traverse_patches(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(
      traverse_patches(static_cast<int>(a1), gobj_arg<const GeoCoord>(a2), gobj_arg<BoundEdge>(a3),
                       gobj_arg<BoundFace>(a4)));
}

// Message entry, with another order than the one above: the model, the faces, the number of sides
// and the sides, as red_traverse_patches filled them.
OdcReturnVal
red_remove_patches(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(remove_patches(static_cast<OdcObject>(a1),
                                                  gobj_arg<BoundFace>(a2), static_cast<int>(a3),
                                                  gobj_arg<BoundEdge>(a4)));
}
