// Faces from polygons of points on the current level, and single vertices. Every corner that
// coincides with a vertex becomes that vertex and every side between two vertices already
// joined by an edge becomes that edge; only the rest is made.

#include "Red/red_genops.h"

#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/red_genops_int.h"
#include "Red/red_inq.h"
#include "Red/red_kill.h"
#include "Red/red_locate.h"
#include "Red/red_wing.h"
#include "Sas/sas_fraccode.h"

#include <cstddef>
#include <vector>

namespace {

// Builds a face from a polygon through one shared routine: the three public entries fill a FaceJob
// and choose the orientation, and build_face does the rest. Corners are matched first, because a
// side is looked up between two matched corners, and then each existing side gets the neighbouring
// face it will be joined to. The caller's edges and verts arrays carry this state, a null entry
// meaning "still to be made". All searches run before the first vertex or edge is made, and
// positions and (u, v) are written once the face stands.
enum class FaceKind { External, General, Element };

// What the three face builders differ in.
struct FaceJob {
  FaceKind kind;
  int n;
  Map_pnt *coords;       // External, General
  GeoPoint *pts;         // Element: the corner triples
  float tol;             // Element
  const GeoPoint *cntrd; // Element
  Region *r;
  // Null for External, whose sides are resolved without a normal.
  float *normal; // General; Element: the polygon normal
  // 0 picks the wing search that also takes the polygon centroid. Element and External pass 1, but
  // the kind is tested first, so their value is never read.
  int loc;       // General
  // Optional, like v_list: a null array or a null entry falls back to the search.
  Edge **e_list;
  Vertex **v_list;
};

// The access must go by kind, since coords is null for Element and pts is null for the other two.
GeoPoint
corner_point(const FaceJob &j, int i)
{
  if (j.kind == FaceKind::Element)
    return j.pts[i];
  return GeoPoint{j.coords[i].x, j.coords[i].y, j.coords[i].z};
}

// Writes into the caller's own array, so a matched corner stays moved after the call. For map
// points x, y and z change while u and v are kept.
void
set_corner_point(FaceJob &j, int i, const GeoPoint &p)
{
  if (j.kind == FaceKind::Element) {
    j.pts[i] = p;
    return;
  }
  j.coords[i].x = p.x;
  j.coords[i].y = p.y;
  j.coords[i].z = p.z;
}

// A vertex answering sOther without a branch mate does not count here and stays as it was matched.
bool
crack_vertex(Vertex *v)
{
  return sas_GetDSvt(v) == sMain || sas_VtHasBranchMate(v);
}

// The common construction; the face made gets orientation `orient`.
int
build_face(FaceJob &j,
           Orient orient,
           Edge **edges,
           int *found_edges,
           Vertex **verts,
           int *found_verts,
           Face **newf,
           Region **newr,
           Shell **constsh,
           Shell **news)
{
  const int n = j.n;
  if (constsh)
    *constsh = nullptr;
  for (int i = 0; i < n; i++) {
    edges[i] = nullptr;
    found_edges[i] = 0;
    verts[i] = nullptr;
    found_verts[i] = 0;
  }
  // Corners.
  for (int i = 0; i < n; i++) {
    // A vertex given by the caller skips the tolerance search, and the corner moves to it whatever
    // the distance.
    if (j.kind == FaceKind::General && j.v_list && j.v_list[i]) {
      verts[i] = j.v_list[i];
      found_verts[i] = 1;
      set_corner_point(j, i, go_xyz(verts[i]));
      continue;
    }
    GeoPoint p = corner_point(j, i);
    // Map points bring a tolerance per corner; an element has one for all its corners.
    const float tol = j.kind == FaceKind::Element ? j.tol : j.coords[i].c_tol;
    red_chk_verts(tol, 1, &p, &verts[i], &found_verts[i]);
    if (found_verts[i])
      set_corner_point(j, i, p);
  }
  // Crack corners take the copy toward the centroid.
  if (j.kind != FaceKind::External) {
    // For General the centroid comes from corners already moved onto their vertices, so this has
    // to follow the matching loop.
    GeoPoint c{0, 0, 0};
    if (j.kind == FaceKind::Element) {
      c = *j.cntrd;
    } else {
      std::vector<GeoPoint> p(static_cast<std::size_t>(n));
      for (int i = 0; i < n; i++)
        p[static_cast<std::size_t>(i)] = corner_point(j, i);
      GeoCentroid(&n, p.data(), &c);
    }
    // The check gets the address of the entry and may put another copy there. Sides are therefore
    // looked up afterwards, between the final vertices.
    for (int i = 0; i < n; i++)
      if (verts[i] && crack_vertex(verts[i]) && !red_chk_vmshcrkside(&c, &verts[i]))
        return 0;
  }
  // Sides.
  std::vector<Face *> f_list(static_cast<std::size_t>(n), nullptr);
  // Sides still to be made keep a null face and UNSPECIFIED. e_orients is never filled in, so
  // red_m_f gets UNSPECIFIED for every edge.
  std::vector<Orient> f_orients(static_cast<std::size_t>(n), UNSPECIFIED),
      e_orients(static_cast<std::size_t>(n), UNSPECIFIED);
  for (int i = 0; i < n; i++) {
    // The index wraps: with n = 4, side 3 joins corner 3 to corner 0.
    const int nx = (i + 1) % n;
    Edge *e = nullptr;
    if (j.kind == FaceKind::General && j.e_list && j.e_list[i]) {
      e = j.e_list[i];
    } else if (verts[i] && verts[nx]) {
      int found = 0;
      Face *ef = nullptr;
      // The result is judged by e alone; found and ef just satisfy the call.
      red_chk_ev(verts[i], verts[nx], &e, &found, &ef);
    }
    if (!e)
      continue;
    edges[i] = e;
    found_edges[i] = 1;
  }
  // A face can exist already only if all its sides do. A triangle with two matched sides skips the
  // search and is built.
  if (j.kind == FaceKind::Element) {
    bool all = true;
    for (int i = 0; i < n; i++)
      all = all && edges[i];
    Face *old = nullptr;
    if (all && red_i_face_exists(n, edges, &old) && old) {
      *newf = nullptr;
      *newr = nullptr;
      return 1;
    }
  }
  GeoPoint centroid{0, 0, 0};
  if (j.kind == FaceKind::General && j.loc == 0) {
    std::vector<GeoPoint> p(static_cast<std::size_t>(n));
    for (int k = 0; k < n; k++)
      p[static_cast<std::size_t>(k)] = corner_point(j, k);
    GeoCentroid(&n, p.data(), &centroid);
  }
  for (int i = 0; i < n; i++) {
    Edge *e = edges[i];
    if (!e)
      continue;
    Face *f = nullptr;
    Orient side = UNSPECIFIED;
    Shell *s = nullptr;
    if (j.kind == FaceKind::External) {
      // An outer side must carry exactly one face: a wire edge (0) and an edge with two or more
      // are both refused. With one face, the new face joins on its OUTSIDE, and the second shell
      // red_g_sf gives is the one reported.
      int nf = 0;
      red_g_nfe(e, &nf);
      if (nf == 0) {
        red_edit_refuse("WIRE_AGEF_EDGE");
        return 0;
      }
      if (nf > 1) {
        red_edit_refuse("BAD_AGEF_DATA");
        return 0;
      }
      red_g_fefirst(e, nullptr, &f);
      side = OUTSIDE;
      Shell *s1 = nullptr;
      red_g_sf(f, &s1, &s);
    } else {
      int ok;
      if (j.kind == FaceKind::General && j.loc == 0) {
        ok = red_chk_in_fwing(e, verts[i], j.normal, &centroid, j.r, &f, &side, &s);
      } else {
        ok = red_chk_fwing(e, verts[i], j.normal, j.r, &f, &side, &s);
      }
      if (!ok)
        return 0;
    }
    f_list[static_cast<std::size_t>(i)] = f;
    f_orients[static_cast<std::size_t>(i)] = side;
    // Written while still null, so the first existing side that yields a shell decides.
    if (constsh && !*constsh)
      *constsh = s;
  }
  // The first corner: the first existing vertex, else a new vertex as corner 0.
  int first = -1;
  for (int i = 0; i < n && first < 0; i++)
    if (verts[i])
      first = i;
  std::vector<char> made(static_cast<std::size_t>(n), 0);
  // No corner matched, so the polygon starts from a lone vertex in a new shell of the region, and
  // the walk below has something to grow from.
  if (first < 0) {
    Shell *s = nullptr;
    if (!red_m_sv(j.r, &s, &verts[0]))
      return 0;
    made[0] = 1;
    first = 0;
  }
  // Starting at an existing vertex ensures that each new edge has a start. With n = 4 and only
  // corner 2 matched, sides 2, 3 and 0 each make an edge with its far vertex (3, 0, 1), and side 1
  // closes onto corner 2 with an edge alone.
  for (int k = 0; k < n; k++) {
    const int i = (first + k) % n, nx = (i + 1) % n;
    if (edges[i])
      continue;
    if (!verts[nx] && nx != first) {
      if (!red_m_ev(verts[i], j.r, &edges[i], &verts[nx]))
        return 0;
      made[static_cast<std::size_t>(nx)] = 1;
    } else if (!red_m_e(verts[i], verts[nx], j.r, &edges[i])) {
      return 0;
    }
  }
  Face *f = nullptr;
  Loop *l = nullptr;
  Region *nr = nullptr;
  Shell *ns = nullptr;
  if (!red_m_f(n, edges, f_list.data(), f_orients.data(), e_orients.data(), orient, &f, &l, &nr,
               &ns))
    return 0;
  // The loop is anchored at corner 0 even when the walk began elsewhere, as the (u, v) below are
  // assigned from verts[0] on.
  red_setfirst_vl(verts[0], l);
  // Just the vertices made here get a position; matched ones keep theirs.
  for (int i = 0; i < n; i++)
    if (made[static_cast<std::size_t>(i)]) {
      const GeoPoint p = corner_point(j, i);
      go_set_xyz(verts[i], p.x, p.y, p.z);
    }
  // Element corners are plain triples without (u, v), so there is nothing to store. For the others
  // the box comes after the (u, v), because it is computed from them.
  if (j.kind != FaceKind::Element) {
    if (!red_set_fparcoords(f, orient, verts[0], n, j.coords))
      return 0;
    go_refresh_box(f);
  }
  *newf = f;
  *newr = nr;
  if (news)
    *news = ns;
  return 1;
}

} // namespace

int
red_a_genextf(int num_verts,
              Map_pnt *coords,
              Region *r,
              Edge **edges,
              int *found_edges,
              Vertex **verts,
              int *found_verts,
              Face **newf,
              Region **newr,
              Shell **constsh,
              Shell **news)
{
  FaceJob j{FaceKind::External,
            num_verts,
            coords,
            nullptr,
            0.0f,
            nullptr,
            r,
            nullptr,
            1,
            nullptr,
            nullptr};
  return build_face(j, OUTSIDE, edges, found_edges, verts, found_verts, newf, newr, constsh, news);
}

int
red_a_genf(int num_verts,
           Map_pnt *coords,
           Region *r,
           float *normal,
           Edge **edges,
           int *found_edges,
           Vertex **verts,
           int *found_verts,
           Face **newf,
           Region **newr,
           Shell **constsh,
           Shell **news,
           int loc,
           Edge **e_list,
           Vertex **v_list)
{
  FaceJob j{
      FaceKind::General, num_verts, coords, nullptr, 0.0f, nullptr, r, normal, loc, e_list, v_list};
  // loc decides twice: the orientation here and the wing search inside build_face.
  return build_face(j, loc == 0 ? SAME : OUTSIDE, edges, found_edges, verts, found_verts, newf,
                    newr, constsh, news);
}

int
red_a_genelemf(float tol,
               GeoPoint *cntrd,
               int num_verts,
               GeoPoint *coords,
               Region *r,
               Edge **edges,
               int *found_edges,
               Vertex **verts,
               int *found_verts,
               Face **newf,
               Region **newr)
{
  GeoPoint normal{0, 0, 0};
  // A polygon without a valid normal fails here, before the output arrays are even cleared.
  if (GeoPolyNormal(&num_verts, coords, &normal) != GeoValid)
    return 0;
  float nrm[3] = {normal.x, normal.y, normal.z};
  FaceJob j{FaceKind::Element, num_verts, nullptr, coords, tol, cntrd, r, nrm, 1, nullptr, nullptr};
  return build_face(j, SAME, edges, found_edges, verts, found_verts, newf, newr, nullptr, nullptr);
}
