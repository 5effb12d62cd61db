// Edge and face services of the geometry page, and the level-aware steps behind them that the
// subdomain page shares.
#include "Gbl/gbl_geoadd.h"

#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_geo.h"
#include "Gbl/gbl_geo_int.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_map.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_hedit.h"
#include "Red/red_nmanif.h"
#include "Red/red_split.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The display refresh of the geometry level and its full state update, after a face change.
void
update_face_display()
{
  gbl_display_refresh(GEO);
  gbl_geo_state_update();
}

// Any level other than SDM maps to GEO_MODEL, so callers are expected to pass GEO or SDM.
M_sub_type
model_of(Hchy_level level)
{
  return level == SDM ? SDM_MODEL : GEO_MODEL;
}

// A point without a vertex: an edge within its tolerance is split there (when no vertex is as
// near), and a vertex within its tolerance becomes its vertex, the point moving onto it.
void
attach_to_vertex(Map_pnt *p)
{
  float tol = p->c_tol;
  GeoPoint at{p->x, p->y, p->z};
  EdgPnt ep{};
  VtxPnt vp{};
  // The second search is a guard: the edge is split only when an edge is in reach and no vertex
  // is. With a vertex already within c_tol the split is skipped and the search below picks that
  // vertex up.
  if (gbl_clstpt_edge(GEO, &tol, &at, &ep, 0) == 1 &&
      gbl_clstpt_vertex(GEO, &tol, &at, &vp, 0) != 1)
    gbl_spt_ge(&ep);
  // The search runs again because the split may just have made a vertex here; vp is cleared first
  // so nothing from the guard search survives. The split's own status is not read: if it was
  // refused and no vertex is near, the point keeps its coordinates and stays without a vertex.
  vp = VtxPnt{};
  if (gbl_clstpt_vertex(GEO, &tol, &at, &vp, 0) == 1 && vp.vertex) {
    p->vt = vp.vertex;
    p->x = vp.x;
    p->y = vp.y;
    p->z = vp.z;
  }
}

void
free_points(Tplgy_pts *vts, Intrp_pts *pts)
{
  if (vts->points)
    utl_free(vts->points);
  if (pts->points)
    utl_free(pts->points);
  // Nulling the pointers makes a second call on the same lists harmless.
  vts->points = nullptr;
  pts->points = nullptr;
}

int
failed_face(const char *diagnostic)
{
  gbl_info("Failed creating new face");
  // The diagnostic goes through "%s", so a percent sign in it is printed rather than read as a
  // format. The fixed return of 0 lets a caller write the report and its exit as one statement.
  utl_echo_printf("%s", diagnostic);
  return 0;
}

// A vertex of the level at the point on face `where`.
int
add_vertex_on_face(Hchy_level level, Map_pnt *pt, Vertex **v, Face *where)
{
  // The vertex operations take the entity as a char pointer; the FACE argument tells them what it
  // points to.
  char *w = reinterpret_cast<char *>(where);
  return level == SDM ? red_a_dv(FACE, level, pt, v, w) : red_a_gv(FACE, level, pt, v, w);
}

// The edge of the level split at the edge point, without the closeness test of the pages.
int
split_unchecked(Hchy_level level, EdgPnt *ep)
{
  if (level == SDM)
    return red_spt_de(ep);
  // The new edge and vertex handed back here are dropped. vertex_type finds the vertex again by
  // searching at the split point, which works the same way on both levels.
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  return red_spt_ge(ep, &ne, &nv);
}

// How an end point of a new edge is attached, from its classification st: 1 a vertex exists
// or was made at the point (*v), 0 inside a region (the edge makes it), -1 failure.
int
vertex_type(int st, Hchy_level level, float *tol, Map_pnt *pt, Vertex **v, Face *face)
{
  const GeoPoint at{pt->x, pt->y, pt->z};
  switch (st) {
  case 0:
  case 1:
    // A point in no region and one inside a region give the same answer. No vertex is made here,
    // but attach_end may still add one when the caller's entry names a face.
    return 0;
  case 3:
    gbl_info("Point near existing face, but no vertex exists.");
    gbl_info("Automatically adding a vertex to the face.");
    if (!face || add_vertex_on_face(level, pt, v, face) != 1) {
      gbl_info("Failed adding vertex to face.");
      return -1;
    }
    // The point names the level's face again, not the lowest level the vertex reached.
    pt->face = face;
    pt->f_type = level;
    return 1;
  case 5: {
    gbl_info("Point near existing edge, but no vertex exists.");
    gbl_info("Automatically adding a vertex to the edge.");
    GeoPoint q = at;
    EdgPnt ep{};
    // The search fills ep with the closest position on the edge, and the split is made there.
    // Running it on the copy q keeps the working point as it was.
    if (gbl_clstpt_edge(level, tol, &q, &ep, 0) != 1 || split_unchecked(level, &ep) != 1) {
      gbl_info("Failed adding vertex to edge.");
      return -1;
    }
    GeoPoint sp{ep.x, ep.y, ep.z};
    VtxPnt vp{};
    // The vertex is looked up at the split point, not at the original point: the original may lie
    // up to *tol off the edge, which could put the new vertex out of reach of a search from there.
    if (gbl_clstpt_vertex(level, tol, &sp, &vp, 0) != 1 || !vp.vertex) {
      gbl_info("Failed to find vertex near split point on edge.");
      return -1;
    }
    *v = vp.vertex;
    return 1;
  }
  case 6: {
    GeoPoint q = at;
    VtxPnt vp{};
    if (gbl_clstpt_vertex(level, tol, &q, &vp, 0) != 1) {
      gbl_info("Failed to find vertex near point.");
      return -1;
    }
    *v = vp.vertex;
    // A search that succeeds without handing back a vertex counts as kind 0, so kind 1 guarantees
    // a non-null *v.
    return vp.vertex ? 1 : 0;
  }
  default:
    return -1;
  }
}

// Attaches end point i of the new edge: classified, given its vertex (on GEO the crack mate of
// one that has one), or a vertex added on its face. The point's entry takes the working point.
// The kind, -1 after the diagnostic naming which.
int
attach_end(Hchy_level level, CreateEdgeDsc *d, int i, float *tol, Vertex **v, const char *which)
{
  // A reference into d->pts, so what is written here is what the edge operation later reads.
  Map_pnt &entry = d->pts[i];
  // Classification works on a copy with face and vertex cleared, so the result comes from the
  // geometry and not from what the caller stored. If attaching fails in vertex_type, the entry is
  // still as the caller gave it.
  Map_pnt w{};
  w.face = nullptr;
  w.f_type = level;
  w.c_tol = *tol;
  w.x = entry.x;
  w.y = entry.y;
  w.z = entry.z;
  w.mu_tol = entry.mu_tol;
  w.mv_tol = entry.mv_tol;
  w.u = entry.u;
  w.v = entry.v;
  w.vt = nullptr;
  Vertex *cv = nullptr;
  Edge *ce = nullptr;
  Face *cf = nullptr;
  Region *cr = nullptr;
  const int st = gbl_chk_point(level, tol, &w, &cv, &ce, &cf, &cr);
  Vertex *x = nullptr;
  int kind = vertex_type(st, level, tol, &w, &x, cf);
  // Attaching may have edited the hierarchy, so the level's model is made current again before the
  // mates are queried. The same reset follows the other editing calls below.
  red_setmodel(model_of(level));
  if (kind == 1) {
    if (sas_VtHasMate(x)) {
      // Both conditions must hold: if no mate is handed back, the end keeps the vertex it already
      // has.
      if (Vertex *m = sas_GetMateVt(x)) {
        if (level == SDM)
          std::printf("SDM mate vertex found: cnt=%d and mate_cnt=%d\n", x->cnt, m->cnt);
        else
          x = m;
      }
    }
    // The whole working point replaces the entry, including its face, so the common-face test in
    // gbl_create_edge_on sees what the attachment left in w.
    entry = w;
    // The coordinates are read after the possible switch to the mate, so the end of the edge lies
    // exactly on the vertex it is attached to, not merely within *tol of it.
    const GeoPoint p = gbl_vertex_xyz(x);
    entry.x = p.x;
    entry.y = p.y;
    entry.z = p.z;
    entry.vt = x;
  } else if (kind == -1) {
    utl_echo_printf("%s\n", which);
    return -1;
  } else if (Face *gf = entry.face) {
    // Kind 0, but the caller placed the point on a face: the vertex is added on that face and the
    // kind raised to 1, so the edge operation finds an existing vertex instead of making one.
    if (add_vertex_on_face(level, &entry, &x, gf) != 1) {
      gbl_info("Failed adding vertex to face.");
      return -1;
    }
    red_setmodel(model_of(level));
    // The add worked directly on the entry, so its face and level are set back to those of this
    // level; the common-face test compares these pointers.
    entry.face = gf;
    entry.f_type = level;
    entry.vt = x;
    kind = 1;
  }
  *v = x;
  // For kind 0 the vertex handed back is null, and the edge operation makes the end itself.
  return kind;
}

} // namespace

int
gbl_create_edge_on(
    Hchy_level level, CreateEdgeDsc *d, float *tol, Edge **edge, const GblEdgeTexts &texts)
{
  const int n = d->n_points;
  if (n < 1 || !d->pts)
    return 0;
  red_setmodel(model_of(level));
  const GeoPoint p0{d->pts[0].x, d->pts[0].y, d->pts[0].z};
  const GeoPoint pn{d->pts[n - 1].x, d->pts[n - 1].y, d->pts[n - 1].z};
  // Only the first and last points are compared, so a curve that returns to its start is refused
  // however long it is. A single point is refused here too for any positive tolerance, its
  // distance to itself being 0.
  if (GeoDist(&p0, &pn) < *tol) {
    gbl_info("End points too close together - no edge added");
    return 0;
  }
  // A region given by the caller is taken as it is; the points are searched for one only when it
  // is null.
  Region *reg = d->reg.region;
  if (!reg) {
    std::vector<GeoPoint> at(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
      at[static_cast<size_t>(i)] = GeoPoint{d->pts[i].x, d->pts[i].y, d->pts[i].z};
    std::vector<Reg_pnt> rp(static_cast<size_t>(n), Reg_pnt{});
    int n_reg = 0;
    // rp gets one entry per point. When the points share a region, the first entry is enough to
    // name it; when none is found, reg stays null and the request ends in failed() below.
    const int found = gbl_chk_PtsInSameReg(level, n, at.data(), tol, rp.data(), &n_reg, 0);
    if (n_reg > 1) {
      gbl_info("Points in more than one region");
      utl_echo_printf("Points fall in more than one region, edge not added.\n");
      return 0;
    }
    reg = found ? rp[0].reg : nullptr;
  }
  auto failed = [&texts] {
    gbl_info("Failed creating new edge");
    utl_echo_printf("%s", texts.failed);
    return 0;
  };
  if (!reg)
    return failed();
  Vertex *v0 = nullptr, *v1 = nullptr;
  int kinds[2];
  // Both ends are attached before the edge is made, because the operation needs their kinds and
  // vertices. Past these tests each kind is 0 or 1.
  kinds[0] = attach_end(level, d, 0, tol, &v0, texts.first_missing);
  if (kinds[0] < 0)
    return 0;
  kinds[1] = attach_end(level, d, n - 1, tol, &v1, texts.last_missing);
  if (kinds[1] < 0)
    return 0;
  red_setmodel(model_of(level));
  Edge *ne = nullptr;
  int ok;
  // An edge across a face needs exactly two points that name the same face, tested after
  // attach_end because that may change the faces. Three points on one face still go to the
  // wire-edge operation.
  if (n == 2 && d->pts[0].face && d->pts[0].face == d->pts[1].face) {
    Face *nf = nullptr;
    ok = level == SDM ? red_a_de(d->pts, &ne, &nf) : red_a_ge(d->pts, &ne, &nf);
  } else if (level == SDM) {
    ok = red_a_nm_de(SDM, reg, kinds, n, d->pts, &v0, &v1, &ne);
  } else {
    ok = red_a_nm_ge(GEO, reg, kinds, n, d->pts, &v0, &v1, &ne);
  }
  // Success without an edge is treated as a failure, so *edge is written only with a real edge.
  if (ok != 1 || !ne)
    return failed();
  *edge = ne;
  return 1;
}

int
gbl_add_face_on(Hchy_level level, IntrFcBdyDsc *facedata, Face **face, int loc)
{
  float tol = 0.0f;
  Tplgy_pts vts{0, nullptr};
  Intrp_pts pts{0, 0, nullptr};
  int checked = 0;
  switch (facedata->geo_type) {
  case 1:
    // The check receives tol, vts and pts by address, and the same three are passed on to the face
    // operation further down. The point lists it leaves belong to this function and must be
    // released on each way out.
    checked = gbl_chk_planintrface(facedata, &tol, &vts, &pts);
    break;
  case 2:
    checked = gbl_chk_bsplintrface(facedata, &tol, &vts, &pts);
    break;
  case 3:
    checked = gbl_chk_bzieintrface(facedata, &tol, &vts, &pts);
    break;
  default:
    // Nothing has been filled in yet, so this exit needs no release.
    return 0;
  }
  if (checked != 1) {
    free_points(&vts, &pts);
    // The status of the check is passed on unchanged, so callers must compare with 1 rather than
    // test for nonzero.
    return checked;
  }
  const int n = facedata->n_verts;
  // A negative count would become a huge size after the cast, hence the clamp to 0. With n = 0 the
  // loop is skipped as well, so the remainder by n is never taken.
  std::vector<Edge *> edges(static_cast<size_t>(n > 0 ? n : 0), nullptr);
  std::vector<Vertex *> verts(static_cast<size_t>(n > 0 ? n : 0), nullptr);
  for (int i = 0; i < n; i++) {
    // Boundary edge i runs from vertex i to vertex next, the last one closing the loop: with n =
    // 4, i = 3 leads back to 0.
    const int next = (i + 1) % n;
    if (!facedata->found_edge[i]) {
      Vertex *v0 = facedata->found_vert[i] ? facedata->v_list[i] : nullptr;
      Vertex *v1 = facedata->found_vert[next] ? facedata->v_list[next] : nullptr;
      MapLine line{};
      // An edge is made here only when both end vertices exist and share a face. Otherwise the
      // slot stays null with found_edge 0, and the face operation gets it as a missing edge.
      if (v0 && v1 && gbl_chk_cmnface(v0, v1, &line) == 1) {
        Map_pnt ends[2] = {line.pt0, line.pt1};
        Edge *made = nullptr;
        Face *split = nullptr;
        int ok;
        if (level == SDM) {
          // The line ends are retagged, since the SDM operation is to work on SDM points.
          ends[0].f_type = ends[1].f_type = SDM;
          ok = red_a_de(ends, &made, &split);
        } else {
          ok = red_a_ge(ends, &made, &split);
        }
        red_setmodel(model_of(level));
        if (ok != 1) {
          free_points(&vts, &pts);
          return 0;
        }
        edges[static_cast<size_t>(i)] = made;
      }
    } else {
      if (level == SDM)
        red_sqz_hde(facedata->e_list[i]);
      else
        red_sqz_hge(facedata->e_list[i]);
      edges[static_cast<size_t>(i)] = facedata->e_list[i];
      red_setmodel(model_of(level));
    }
    // A slot not marked 1 passes null, whatever v_list holds there.
    verts[static_cast<size_t>(i)] = facedata->found_vert[i] == 1 ? facedata->v_list[i] : nullptr;
  }
  Face *made_face = nullptr;
  const Geo_type type = static_cast<Geo_type>(facedata->geo_type);
  const int ok =
      level == SDM
          ? red_a_dintf(tol, type, &vts, &pts, facedata->region, &made_face, loc,
                        facedata->found_edge, edges.data(), facedata->found_vert, verts.data())
          : red_a_gintf(tol, type, &vts, &pts, facedata->region, &made_face, loc,
                        facedata->found_edge, edges.data(), facedata->found_vert, verts.data());
  red_setmodel(model_of(level));
  // *face is left untouched unless a face was handed back, so a caller that reads it should start
  // with null.
  if (ok == 1 && made_face)
    *face = made_face;
  // The lists are released only now because the face operation reads them.
  free_points(&vts, &pts);
  return ok;
}

int
gbl_create_face_on(Hchy_level level,
                   CreateFaceDsc *faceDSC,
                   int geo_type,
                   Face **face,
                   int loc,
                   GblAddFaceFunc add,
                   const char *inconsistent,
                   const char *failed)
{
  const int n = faceDSC->n_edges;
  if (n < 1 || !faceDSC->edges)
    return failed_face(failed);
  // SDM is fixed for a subdomain face; on GEO the level recorded with the region is used, both for
  // the description and for its corners.
  const Hchy_level work_level = level == SDM ? SDM : faceDSC->reg.r_type;
  std::vector<Vertex *> verts(static_cast<size_t>(n), nullptr);
  std::vector<Edge *> edges(static_cast<size_t>(n), nullptr);
  std::vector<int> found_v(static_cast<size_t>(n), 1), found_e(static_cast<size_t>(n), 1);
  // current is the vertex where the next edge has to begin. Starting at A, the edges A-B, C-B and
  // C-A give the slots A, B, C: the second edge is walked from its second end, so the stored
  // direction of an edge does not matter.
  Vertex *current = faceDSC->v_begin;
  for (int i = 0; i < n; i++) {
    Edge *e = faceDSC->edges[i].edge;
    if (level == SDM)
      red_sqz_hde(e);
    else
      red_sqz_hge(e);
    red_setmodel(model_of(level));
    edges[static_cast<size_t>(i)] = e;
    Vertex *v1 = nullptr, *v2 = nullptr;
    // The ends are read after the squeeze, so the walk sees the edge in the state in which it is
    // handed on.
    red_g_ve(e, &v1, &v2);
    if (v1 == current) {
      verts[static_cast<size_t>(i)] = v1;
      current = v2;
    } else if (v2 == current) {
      verts[static_cast<size_t>(i)] = v2;
      current = v1;
    } else {
      gbl_info("Vertex list not consistent");
      if (inconsistent)
        utl_echo_printf("%s", inconsistent);
      return failed_face(failed);
    }
  }
  // A missing corner list or a negative count is treated as no corners.
  const int n_corners = faceDSC->corners ? std::max(faceDSC->n_corners, 0) : 0;
  std::vector<VtxPnt> corners(static_cast<size_t>(n_corners));
  for (int c = 0; c < n_corners; c++) {
    Vertex *v = faceDSC->corners[c].vt;
    const GeoPoint p = gbl_vertex_xyz(v);
    corners[static_cast<size_t>(c)] = VtxPnt{v, work_level, p.x, p.y, p.z};
  }
  // Slot 0 holds the first corner.
  if (!corners.empty() && verts[0] != corners[0].vertex) {
    // The loop is rotated, vertices and edges together, so that edge i still starts at vertex i.
    // With vertices A, B, C, D and first corner C, first is 2 and the order becomes C, D, A, B. A
    // corner that is not in the chain leaves first at 0 and the order unchanged.
    int first = 0;
    for (int i = 0; i < n; i++)
      if (verts[static_cast<size_t>(i)] == corners[0].vertex) {
        first = i;
        break;
      }
    std::vector<Vertex *> rv(static_cast<size_t>(n));
    std::vector<Edge *> re(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
      rv[static_cast<size_t>(i)] = verts[static_cast<size_t>((i + first) % n)];
      re[static_cast<size_t>(i)] = edges[static_cast<size_t>((i + first) % n)];
    }
    verts.swap(rv);
    edges.swap(re);
  }
  // The description borrows the storage of the local vectors, so add may use it only during the
  // call. Vertices and edges are all marked found, which makes gbl_add_face_on reuse the chain and
  // create no edges.
  IntrFcBdyDsc work{};
  work.f_type = work_level;
  work.geo_type = geo_type;
  work.n_verts = work.n_found_v = work.n_found_e = n;
  work.n_corners = n_corners;
  work.v_list = verts.data();
  work.e_list = edges.data();
  work.found_vert = found_v.data();
  work.found_edge = found_e.data();
  work.v_corners = corners.empty() ? nullptr : corners.data();
  work.edpts_list = nullptr;
  work.region = faceDSC->reg.region;
  // The display refresh and the state update are the job of add, so none follow here. When
  // GblAddNewFace refuses, it prints its own report first and the one here comes after it.
  if (add(&work, face, loc) != 1)
    return failed_face(failed);
  return 1;
}

int
GblAddNewEdge(Map_pnt *coords, Edge **edge)
{
  // Exactly two points are read. One that already has a vertex is left alone, so its coordinates
  // are not moved.
  for (int i = 0; i < 2; i++)
    if (!coords[i].vt)
      attach_to_vertex(&coords[i]);
  Edge *new_edge = nullptr;
  Face *new_face = nullptr;
  if (red_a_ge(coords, &new_edge, &new_face) != 1)
    return 0;
  *edge = new_edge;
  return 1;
}

int
GblAddNewFace(IntrFcBdyDsc *facedata, Face **face, int loc)
{
  const int ok = gbl_add_face_on(GEO, facedata, face, loc);
  if (ok == 1)
    update_face_display();
  else
    failed_face("False status returned from GblAddNewFace !\n");
  // The status goes back as received, which on failure need not be 0.
  return ok;
}

int
GblCreateNewFace(CreateFaceDsc *faceDSC, Face **face, int loc)
{
  // Surface types count from 0 in the chain description and from 1 in the boundary description: 0,
  // 1, 2 become 1, 2, 3. Any other value is refused before the chain is touched.
  int geo_type = 0;
  switch (faceDSC->face_type) {
  case 0:
    geo_type = 1;
    break;
  case 1:
    geo_type = 2;
    break;
  case 2:
    geo_type = 3;
    break;
  default:
    return 0;
  }
  return gbl_create_face_on(GEO, faceDSC, geo_type, face, loc, GblAddNewFace,
                            " Vertex list not consistent in GblCreateNewFace. \n",
                            "False status returned from GblCreateNewFace !\n");
}

int
GblCreateNewEdge(CreateEdgeDsc *edgeDSC, float *tol, Edge **edge)
{
  return gbl_create_edge_on(GEO, edgeDSC, tol, edge,
                            {"GblCreateNewEdge: First point not found in any region.",
                             "GblCreateNewEdge: Last point not found in any region.",
                             "False status returned from GblCreateNewEdge ! \n"});
}

int
GblCreateNewBsplEdge(CreateEdgeDsc *edgeDSC, float *tol, Edge **edge)
{
  // The call is that of GblCreateNewEdge apart from the diagnostics for the two ends; the shape
  // follows from the number of points, not from which of the two services is called.
  return gbl_create_edge_on(GEO, edgeDSC, tol, edge,
                            {"GblCreateNewBsplEdge: First point not found in any region.",
                             "GblCreateNewBsplEdge: Last point not found in any region.",
                             "False status returned from GblCreateNewEdge ! \n"});
}
