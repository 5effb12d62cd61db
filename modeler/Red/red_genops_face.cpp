// The modeler's faces through closed lists of map points, reusing the vertices and edges found
// there, with the last-face flag handed to the face maker; the kills of faces, edges and
// vertices with what they leave alone; face clean-up and the edge circuit of a vertex ring.

#include "Red/red_genops_geo.h"

#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_config.h"
#include "Red/red_euler.h"
#include "Red/red_genops_int.h"
#include "Red/red_gensurf.h"
#include "Red/red_geo_int.h"
#include "Red/red_inq.h"
#include "Red/red_kill.h"
#include "Red/red_locate.h"
#include "Red/red_wing.h"

#include <cstddef>
#include <vector>

namespace {

// A null vertex, or one without attributes, counts as not being on the main side.
bool
main_side(Vertex *v)
{
  return v && v->a_ptr && sas_vertex(TST_MAIN_CRKSIDE, go_arg(v->a_ptr), 0, 0, 0) != nullptr;
}

// The plain mean of the points: (0,0,0), (3,0,0) and (0,3,0) give (1,1,0). With n = 0 the factor
// is 0, which avoids a division and gives the origin.
GeoPoint
centroid_of(int n, const Map_pnt *coords)
{
  GeoPoint c{0, 0, 0};
  for (int i = 0; i < n; i++) {
    c.x += coords[i].x;
    c.y += coords[i].y;
    c.z += coords[i].z;
  }
  const float k = n > 0 ? 1.0f / static_cast<float>(n) : 0.0f;
  return GeoPoint{c.x * k, c.y * k, c.z * k};
}

// The common construction of an exterior (normal null) or interior face.
int
build_face(int n,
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
           int last)
{
  // The missing normal is the only sign of an exterior face, so an interior caller must always
  // pass one.
  const bool exterior = normal == nullptr;
  const Orient orient = exterior ? OUTSIDE : SAME;
  const std::size_t nn = static_cast<std::size_t>(n);
  if (newf)
    *newf = nullptr;
  if (newr)
    *newr = nullptr;
  if (news)
    *news = nullptr;
  if (constsh)
    *constsh = nullptr;
  if (n < 1)
    return 0;
  for (int i = 0; i < n; i++) {
    edges[i] = nullptr;
    found_edges[i] = 0;
    verts[i] = nullptr;
    found_verts[i] = 0;
  }
  // Corners, one point at a time with its own tolerance.
  for (int i = 0; i < n; i++) {
    GeoPoint p{coords[i].x, coords[i].y, coords[i].z};
    red_chk_verts(coords[i].c_tol, 1, &p, &verts[i], &found_verts[i]);
    // A found corner takes the position handed back in p, so the centroid and the face parameters
    // below work with that point and not the one asked for.
    if (found_verts[i]) {
      coords[i].x = p.x;
      coords[i].y = p.y;
      coords[i].z = p.z;
    }
  }
  if (!exterior) {
    bool crack = false;
    for (int i = 0; i < n; i++)
      crack = crack || (found_verts[i] && main_side(verts[i]));
    // The centroid of the whole ring tells on which side of the crack the face lies. Each
    // main-side vertex may be exchanged for its mate, which must happen before edges are looked up
    // between the corners.
    if (crack) {
      const GeoPoint c = centroid_of(n, coords);
      for (int i = 0; i < n; i++)
        if (found_verts[i] && main_side(verts[i]) && !red_chk_vmshcrkside(&c, &verts[i]))
          return 0;
    }
  }
  // Sides between found corners.
  std::vector<Face *> f_list(nn, nullptr);
  // Sides without an existing edge keep a null face and UNSPECIFIED orientations, and red_m_f
  // receives them like that.
  std::vector<Orient> f_orients(nn, UNSPECIFIED), e_orients(nn, UNSPECIFIED);
  for (int i = 0; i < n; i++) {
    // edges[i] runs from corner i to the next one, wrapping round: with n = 4, side 3 joins
    // corners 3 and 0.
    const int nx = (i + 1) % n;
    if (!found_verts[i] || !found_verts[nx])
      continue;
    Edge *e = nullptr;
    int found = 0;
    Face *ef = nullptr;
    red_chk_ev(verts[i], verts[nx], &e, &found, &ef);
    if (!found || !e)
      continue;
    edges[i] = e;
    found_edges[i] = 1;
    Face *f = nullptr;
    Orient side = UNSPECIFIED;
    Shell *s = nullptr;
    if (exterior) {
      // An exterior face can only be attached to an edge with exactly one face; a wire edge and an
      // edge with two or more are refused.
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
      const int ok = red_chk_fwing(e, verts[i], normal, r, &f, &side, &s);
      // Any answer other than 1 is passed to the caller unchanged.
      if (ok != 1)
        return ok;
    }
    f_list[static_cast<std::size_t>(i)] = f;
    f_orients[static_cast<std::size_t>(i)] = side;
    if (constsh && !*constsh)
      *constsh = s;
  }
  // The walk starts at the first found corner, else at a new vertex 0.
  int first = -1;
  for (int i = 0; i < n && first < 0; i++)
    if (found_verts[i])
      first = i;
  if (first < 0) {
    // With no corner found there is nothing to attach to, so a new shell with one vertex is
    // started in r.
    Shell *s = nullptr;
    if (!red_m_sv(r, &s, &verts[0]))
      return 0;
    first = 0;
  }
  // Starting at an existing vertex means verts[i] is set at each step. With n = 4 and only corner
  // 2 found, red_m_ev makes sides 2, 3 and 0 with corners 3, 0 and 1, and red_m_e closes side 1
  // back to corner 2.
  for (int k = 0; k < n; k++) {
    const int i = (first + k) % n, nx = (i + 1) % n;
    if (edges[i])
      continue;
    if (!verts[nx]) {
      if (!red_m_ev(verts[i], r, &edges[i], &verts[nx]))
        return 0;
    } else if (!red_m_e(verts[i], verts[nx], r, &edges[i])) {
      return 0;
    }
  }
  Face *f = nullptr;
  Loop *l = nullptr;
  Region *nr = nullptr;
  Shell *ns = nullptr;
  if (!red_m_f(n, edges, f_list.data(), f_orients.data(), e_orients.data(), orient, &f, &l, &nr,
               &ns, last))
    return 0;
  // The loop is made to begin at corner 0 so that it lines up with coords when the parameters are
  // set.
  red_setfirst_vl(verts[0], l);
  for (int i = 0; i < n; i++)
    if (!found_verts[i])
      go_set_xyz(verts[i], coords[i].x, coords[i].y, coords[i].z);
  if (!red_set_fparcoords(f, orient, verts[0], n, coords))
    return 0;
  // The box is refreshed last, after the new vertices have their positions and the face its
  // parameters.
  go_refresh_box(f);
  if (newf)
    *newf = f;
  if (newr)
    *newr = nr;
  if (news)
    *news = ns;
  return 1;
}

} // namespace

// Passes a null normal, which selects the exterior construction.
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
              Shell **news,
              int last)
{
  return build_face(num_verts, coords, r, nullptr, edges, found_edges, verts, found_verts, newf,
                    newr, constsh, news, last);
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
           int last)
{
  // A null normal is replaced by a zero vector; passed on as null it would turn the request into
  // an exterior face.
  float none[3] = {0, 0, 0};
  return build_face(num_verts, coords, r, normal ? normal : none, edges, found_edges, verts,
                    found_verts, newf, newr, constsh, news, last);
}

// Kills the face and, when flag is 0, also the edges it leaves as wire edges, together with
// vertices that end up alone. With any other flag the edges stay.
int
red_d_genf(Face *f, int flag)
{
  if (!f)
    return 0;
  // The edges are collected while the face still has its loops to walk.
  const std::vector<Edge *> el = rg_loop_edges(f);
  if (!red_k_f(f, go_face_orient(f)))
    return 0;
  if (flag != 0)
    return 1;
  for (Edge *e : el) {
    // An edge can occur twice in the face's loops and be dead by its second turn, so the deletion
    // test must come before go_wire looks at it. Edges still used by another face are not wire and
    // are kept.
    if (!e || red_chk_deldesc(reinterpret_cast<Gendesc *>(e)) || !go_wire(e))
      continue;
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    // An end that only this edge holds goes into the shell the kill makes.
    int n1 = 0, n2 = 0;
    red_g_nev(v1, &n1);
    red_g_nev(v2, &n2);
    // Exactly one end must be free to be named: counts 1 and 3 give v1, while 1 and 1 or 2 and 3
    // give null.
    Vertex *alone = n1 == 1 && n2 != 1 ? v1 : n2 == 1 && n1 != 1 ? v2 : nullptr;
    Loop *l = nullptr;
    Shell *s = nullptr;
    if (!red_k_e(e, alone, nullptr, &l, &s))
      return 0;
    Face *fs = nullptr;
    if (go_shell_vertex(v1) && !red_k_v(v1, &fs))
      return 0;
    // A closed edge has the same vertex at both ends, and the comparison keeps it from being
    // killed twice.
    if (v2 != v1 && go_shell_vertex(v2) && !red_k_v(v2, &fs))
      return 0;
  }
  return 1;
}

// Kills an edge inside faces, with f_surv named as the survivor, then removes end vertices left as
// loops of their own. The ends are read first, as the edge is gone afterwards.
int
red_d_genev(Edge *e, Face *f_surv, int *f_deleted)
{
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  Loop *nl = nullptr;
  Shell *ns = nullptr;
  if (!red_k_e(e, nullptr, f_surv, &nl, &ns))
    return 0;
  // Judged by the loop handed back: a new loop sets the flag to 0, none sets it to 1.
  if (f_deleted)
    *f_deleted = nl ? 0 : 1;
  Face *fs = nullptr;
  if (go_loop_vertex(v1) && !red_k_v(v1, &fs))
    return 0;
  if (v2 != v1 && go_loop_vertex(v2) && !red_k_v(v2, &fs))
    return 0;
  return 1;
}

int
red_d_genv(Vertex *v, Face **surv_face)
{
  Face *f = nullptr;
  if (!red_k_v(v, &f))
    return 0;
  if (surv_face)
    *surv_face = f;
  // When the kill names a surviving face, that face is cleaned of further such vertices; without
  // one there is nothing left to do.
  return f ? red_homogface(f) : 1;
}

int
red_homogface(Face *f)
{
  Vertex *v = nullptr;
  // Each pass kills the vertex the test reported, until the test holds or names none. Clearing v
  // keeps a killed vertex from being taken up again if the next test reports nothing.
  while (!red_i_homogface(f, &v) && v) {
    Face *fs = nullptr;
    if (!red_k_v(v, &fs))
      return 0;
    v = nullptr;
  }
  go_refresh_box(f);
  return 1;
}

// Looks up the edges that already join neighbouring vertices of a ring. On a crack, the vertices
// are first moved to the side of the ring's centroid, so v_list may change.
int
red_get_ecircuit(
    int n_verts, int *n_found_e, Vertex **v_list, Edge **e_list, int *found_vert, int *found_edge)
{
  bool crack = false;
  GeoPoint c{0, 0, 0};
  int n_pos = 0;
  for (int i = 0; i < n_verts; ++i)
    if (found_vert[i] && v_list[i]) {
      crack = crack || main_side(v_list[i]);
      const GeoPoint p = go_xyz(v_list[i]);
      c = GeoPoint{c.x + p.x, c.y + p.y, c.z + p.z};
      ++n_pos;
    }
  if (crack) {
    // crack is set only from a counted vertex, so n_pos is at least 1 here.
    const float k = 1.0f / static_cast<float>(n_pos);
    c = GeoPoint{c.x * k, c.y * k, c.z * k};
    for (int i = 0; i < n_verts; ++i)
      if (found_vert[i] && v_list[i] && main_side(v_list[i]) &&
          !red_chk_vmshcrkside(&c, &v_list[i]))
        return 0;
  }
  int count = 0;
  for (int i = 0; i < n_verts; ++i) {
    const int j = (i + 1) % n_verts;
    // Sides with a missing corner are skipped and their e_list and found_edge entries are not
    // written, so the caller must have set them. With four corners and corner 2 missing, sides 1
    // and 2 are skipped.
    if (!(found_vert[i] && found_vert[j]))
      continue;
    Face *f = nullptr;
    red_chk_ev(v_list[i], v_list[j], &e_list[i], &found_edge[i], &f);
    if (found_edge[i])
      ++count;
  }
  *n_found_e = count;
  return 1;
}
