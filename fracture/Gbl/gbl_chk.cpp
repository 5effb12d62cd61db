// Model checks: most are thin layers over the kernel's queries that choose the level and turn
// the answer into a result and a message; point classification, face mapping, the region
// assignment of polylines, common faces and the interface preparations carry logic of their
// own.
#include "Gbl/gbl_chk.h"

#include "Err/err_pckg.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_map.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_crk.h"
#include "Red/red_gensurf.h"
#include "Red/red_incl.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// The tolerance of a new interface face never falls below this.
constexpr float kIntrfcTolFloor = 0.00001f;

// Any value outside GEO to MSH maps to GEN_MODEL and leaves the current model as it is, so a
// caller can pass such a value to work on whatever level is active.
void
set_level(Hchy_level level)
{
  const M_sub_type m = gblGetModelType(level);
  if (m != GEN_MODEL)
    red_setmodel(m);
}

// Inverse of gblGetModelType: kernel model types lie one above the hierarchy levels, hence the
// minus one. GEN_MODEL has no level of its own and is reported as GEO.
Hchy_level
current_level(void)
{
  const M_sub_type m = red_model_level(gbl_current_model());
  return m == GEN_MODEL ? GEO : static_cast<Hchy_level>(m - 1);
}

// Lends a point to kernel calls that take a float array. This relies on x, y and z lying next to
// each other, in that order, in GeoPoint.
float *
xyz(GeoPoint *p)
{
  return &p->x;
}

float
dist(const GeoPoint &a, const GeoPoint &b)
{
  return GeoDist(&a, &b);
}

GeoPoint
vtx_point(const VtxPnt &v)
{
  return GeoPoint{v.x, v.y, v.z};
}

// The region at the head of the model's list is taken as the free region; null without a current
// model. Code that compares regions with it depends on that region keeping its place at the head.
Region *
free_region(void)
{
  Model *m = gbl_current_model();
  return m ? m->mr_ptr : nullptr;
}

// Faces of the level on the surface fdesc, crack copies of the other side left out.
std::vector<Face *>
surface_faces(Fgeomdesc_attr *fdesc)
{
  std::vector<Face *> c;
  c.reserve(10);
  gbl_each_face([&](Face *f) {
    // Descriptors are compared by address, so a face whose geometry is equal but held in another
    // descriptor does not match.
    if (gbl_face_desc(f) == fdesc && !gbl_is_other_side_face(f))
      c.push_back(f);
    return true;
  });
  return c;
}

// The box is ordered u min, u max, v min, v max, and its limits are inclusive. With u limits 0 and
// 1 and du = 0.1, u = 1.05 passes and u = 1.2 does not.
bool
in_box(const Map_pnt *p, const float box[4], float du, float dv)
{
  return p->u >= box[0] - du && p->u <= box[1] + du && p->v >= box[2] - dv && p->v <= box[3] + dv;
}

bool
contains(Map_pnt *p, Face *f)
{
  float box[4];
  gbl_face_box(f, box);
  // The box test comes first, so the kernel's inclusion query runs just for points that can lie on
  // the face.
  return in_box(p, box, 0.0f, 0.0f) && red_i_finclsn(p, f);
}

// Near the face's boundary inside the box widened by the parameter tolerances; (u, v) may
// move onto the boundary.
bool
near_boundary(Map_pnt *p, Face *f)
{
  float box[4];
  gbl_face_box(f, box);
  // The widening comes from the point's own mu_tol and mv_tol. Where they are zero, the box is not
  // widened at all.
  if (!in_box(p, box, p->mu_tol, p->mv_tol))
    return false;
  Edgeuse *eu = nullptr;
  return red_i_proxfbdry(p, f, &eu) != 0;
}

// Recomputes the point's coordinates from its (u, v), which near_boundary may have shifted;
// otherwise position and parameters would disagree. A surface without an evaluator leaves the
// point as it is.
void
reevaluate(Fgeomdesc_attr *fdesc, Map_pnt *p)
{
  if (fdesc && fdesc->geo_func && fdesc->geo_func->eval_func)
    fdesc->geo_func->eval_func(fdesc, p, 0, nullptr);
}

// Factors that turn a model tolerance into parameter tolerances for u and v. With ratios 0.5 and 2
// and a c_tol of 0.01, the callers get mu_tol 0.005 and mv_tol 0.02. Both stay zero when the
// surface has no maptol_func.
void
face_ratios(Face *f, float ratio[2])
{
  ratio[0] = ratio[1] = 0.0f;
  Fgeomdesc_attr *d = gbl_face_desc(f);
  if (d && d->geo_func->maptol_func)
    d->geo_func->maptol_func(d, ratio);
}

Map_pnt
plain_point(Hchy_level level, float tol, const GeoPoint &p)
{
  // Value initialization leaves the face null and the parameters zero, which marks the point as
  // not mapped onto a face.
  Map_pnt m{};
  m.f_type = level;
  m.c_tol = tol;
  m.x = p.x;
  m.y = p.y;
  m.z = p.z;
  return m;
}

std::vector<Region *>
regions_of_vertex(Vertex *v)
{
  int n = 0;
  red_g_nrv_new(v, &n);
  // The first call asks for the count and the second fills a list of exactly that size. Clamping
  // at zero keeps a negative count from turning into a huge unsigned size; slots the kernel does
  // not fill stay null.
  std::vector<Region *> r(static_cast<size_t>(std::max(n, 0)), nullptr);
  if (n > 0)
    red_g_rvlist(v, r.data(), n);
  return r;
}

std::vector<Region *>
regions_of_edge(Edge *e)
{
  int n = 0;
  red_g_nre(e, &n);
  std::vector<Region *> r(static_cast<size_t>(std::max(n, 0)), nullptr);
  if (n > 0)
    red_g_relist(e, r.data(), n);
  return r;
}

bool
has(const std::vector<Region *> &list, Region *r)
{
  return std::find(list.begin(), list.end(), r) != list.end();
}

void
bad_bspl(void)
{
  err_assert_error(ERR_INFORMATION, "CHK_BAD_BSPL_DATA", nullptr, ERR_NO_PARAM);
}

float
floor_tol(float tol)
{
  return tol < kIntrfcTolFloor ? kIntrfcTolFloor : tol;
}

// Shared body of the plain and the crack variant. The vertex uses on the common face supply the
// parameters, because one vertex can have different (u, v) on different faces. When no face is
// shared, mapline is left untouched.
int
common_face(Vertex *v0, Vertex *v1, MapLine *mapline, bool crack)
{
  Face *f = nullptr;
  if (!(crack ? red_chk_cmncrkface(v0, v1, &f) : red_chk_cmnface(v0, v1, &f)) || !f)
    return 0;
  Vertexuse *vu0 = nullptr, *vu1 = nullptr;
  red_chk_vuonface(v0, f, &vu0);
  red_chk_vuonface(v1, f, &vu1);
  float ratio[2];
  face_ratios(f, ratio);
  Map_pnt &p0 = mapline->pt0, &p1 = mapline->pt1;
  p0.face = p1.face = f;
  // Both points take their parameter tolerances from pt0.c_tol; the value in pt1.c_tol is not
  // consulted here.
  p0.mu_tol = p1.mu_tol = ratio[0] * p0.c_tol;
  p0.mv_tol = p1.mv_tol = ratio[1] * p0.c_tol;
  gbl_place(&p0, gbl_vertex_xyz(v0), gbl_vu_uv(vu0));
  gbl_place(&p1, gbl_vertex_xyz(v1), gbl_vu_uv(vu1));
  return 1;
}

int
common_face_edge(Vertex *v0,
                 Vertex *v1,
                 int *face_found,
                 MapLine *mapline,
                 int *edge_found,
                 Edge **e,
                 bool crack)
{
  *face_found = common_face(v0, v1, mapline, crack);
  *edge_found = 0;
  *e = nullptr;
  // The edge is looked up after a common face is found, and the return value follows the face
  // alone. A missing edge therefore shows in *edge_found, not in the result.
  if (!*face_found)
    return 0;
  int found = 0;
  Face *f = nullptr;
  red_chk_ev(v0, v1, e, &found, &f);
  *edge_found = found > 0 && *e ? 1 : 0;
  return 1;
}

} // namespace

M_sub_type
gblGetModelType(Hchy_level hchy_level)
{
  // The range check has to come before the cast, which would otherwise produce a model type that
  // does not exist.
  if (hchy_level < GEO || hchy_level > MSH)
    return GEN_MODEL;
  return static_cast<M_sub_type>(hchy_level + 1);
}

// ---- Points ----

int
gbl_chk_vertex(Hchy_level level, float *tol, GeoPoint *pt, Vertex **v)
{
  set_level(level);
  Vertex *found_v = nullptr;
  int found = 0;
  red_chk_verts(*tol, 1, pt, &found_v, &found);
  // *v is written on a hit and keeps the caller's value otherwise.
  if (!found || !found_v)
    return 0;
  *v = found_v;
  return 1;
}

int
gbl_chk_region(Hchy_level level, GeoPoint *pt, Region **r)
{
  set_level(level);
  return red_chk_region(xyz(pt), r) ? 1 : 0;
}

int
gbl_chk_cur_region(Hchy_level level, GeoPoint *pt, Region *r)
{
  set_level(level);
  return red_chk_cur_region(xyz(pt), r) ? 1 : 0;
}

int
gbl_chk_mapcoords(Hchy_level level, Map_pnt *coords)
{
  set_level(level);
  // The queries get a copy because they may move the point they are given.
  Map_pnt c = *coords;
  Vertex *v = nullptr;
  int found = 0;
  red_chk_mapverts(1, &c, &v, &found);
  if (found)
    return VERTEX;
  // A fresh copy is taken, since the vertex query may have changed the first one even without a
  // hit.
  c = *coords;
  Edge *e = nullptr;
  Face *f = nullptr;
  red_chk_ef(&c, &e, &found, &f);
  return found ? EDGE : FACE;
}

// Tries vertex, edge, face and region in that order. A point at a vertex is also within tolerance
// of the edges and faces that meet there, so testing the larger entities first would hide the
// vertex.
int
gbl_chk_point(
    Hchy_level level, float *tol, Map_pnt *coords, Vertex **v, Edge **e, Face **f, Region **r)
{
  GeoPoint p{coords->x, coords->y, coords->z};
  VtxPnt vp{};
  if (gbl_clstpt_vertex(level, tol, &p, &vp, 0)) {
    *v = vp.vertex;
    // At a vertex or an edge just the coordinates are replaced; face and parameters in coords
    // remain the caller's. On a face the whole map point is replaced.
    coords->x = vp.x;
    coords->y = vp.y;
    coords->z = vp.z;
    return VERTEX;
  }
  EdgPnt ep{};
  if (gbl_clstpt_edge(level, tol, &p, &ep, 0)) {
    *e = ep.edge;
    coords->x = ep.x;
    coords->y = ep.y;
    coords->z = ep.z;
    return EDGE;
  }
  Map_pnt mp{};
  // A face supplied in coords restricts the search to that face; otherwise the faces of the level
  // are searched.
  const int on_face = coords->face ? gbl_i_clstpt_face(level, tol, coords->face, &p, &mp, 0)
                                   : gbl_clstpt_face(level, tol, &p, &mp, 0);
  if (on_face) {
    *f = mp.face;
    *coords = mp;
    return FACE;
  }
  Region *reg = nullptr;
  // The return value is ignored on purpose of the test below: it is 0 for the free region, yet a
  // point there still counts as REGION as long as a region was stored.
  gbl_chk_region(level, &p, &reg);
  if (!reg)
    return 0;
  *r = reg;
  return REGION;
}

int
gbl_chk_mapface(Hchy_level level, Map_pnt *coords, Fgeomdesc_attr *fdesc, Face **f)
{
  set_level(level);
  const std::vector<Face *> cand = surface_faces(fdesc);
  // Strict containment is tried on all candidates before any boundary band. In a single pass, the
  // band of a neighbouring face could claim a point that lies inside a later candidate.
  for (Face *c : cand)
    if (contains(coords, c)) {
      *f = c;
      return 1;
    }
  for (Face *c : cand)
    if (near_boundary(coords, c)) {
      reevaluate(fdesc, coords);
      *f = c;
      return 1;
    }
  *f = nullptr;
  return 0;
}

// Collects in two passes, so faces that contain the point come before those it is merely close to.
// A face that satisfies both tests is listed once.
int
gbl_chk_allmapfaces(
    Hchy_level level, Map_pnt *coords, Fgeomdesc_attr *fdesc, int *n_faces, Face **f_list)
{
  set_level(level);
  // *n_faces is capacity on entry and count on return, so the capacity has to be saved before it
  // is overwritten.
  const int cap = *n_faces;
  int n = 0;
  auto listed = [&](Face *c) { return std::find(f_list, f_list + n, c) != f_list + n; };
  const std::vector<Face *> cand = surface_faces(fdesc);
  for (Face *c : cand) {
    if (!contains(coords, c) || listed(c))
      continue;
    // Overflow is noticed when a further face turns up, not when the list becomes full. With
    // capacity 2 and three matching faces, two are stored, *n_faces is 2 and the result is 0; with
    // exactly two matching faces the result is 1.
    if (n == cap) {
      *n_faces = n;
      return 0;
    }
    f_list[n++] = c;
  }
  for (Face *c : cand) {
    if (!near_boundary(coords, c) || listed(c))
      continue;
    if (n == cap) {
      *n_faces = n;
      return 0;
    }
    f_list[n++] = c;
    reevaluate(fdesc, coords);
  }
  *n_faces = n;
  return 1;
}

int
gbl_chk_mapedge(Hchy_level level, Map_pnt *coords, Edge **e)
{
  set_level(level);
  // The search works on a copy, so coords stays unchanged whether or not an edge is found.
  Map_pnt c = *coords;
  int found = 0;
  Face *f = nullptr;
  Edge *edge = nullptr;
  red_chk_ef(&c, &edge, &found, &f);
  if (!found)
    return 0;
  *e = edge;
  return 1;
}

int
gbl_chk_eminsdv(SbdvData *sbdv)
{
  Edge *e = sbdv ? reinterpret_cast<Edge *>(sbdv->edge) : nullptr;
  Egeomdesc_attr *d = gbl_edge_desc(e);
  if (!d)
    return 0;
  // One segment is the minimum for geometry without a rule of its own, so a count of zero is
  // refused there too. If minsubdv_func sets 3, two segments give 0 and three give 1.
  int least = 1;
  if (d->geo_func->minsubdv_func)
    d->geo_func->minsubdv_func(reinterpret_cast<Edge_attrib *>(e->a_ptr), &least);
  return sbdv->n_seg >= least ? 1 : 0;
}

namespace {

// Sets the vertex and its coordinates; other fields of the end, such as v_type, keep their values.
void
set_end(VtxPnt *end, Vertex *v)
{
  end->vertex = v;
  const GeoPoint p = gbl_vertex_xyz(v);
  end->x = p.x;
  end->y = p.y;
  end->z = p.z;
}

// Common part of the two mouth checks. A null loop_state selects the check for open chains, any
// other pointer the one that also reports a closed loop. The ends are filled in after the kernel
// has accepted the chain, so a refused chain leaves v_begin and v_end alone.
int
checked_mouth(CrkNclDsc *crkdata, int *loop_state)
{
  if (!crkdata || crkdata->n_crke < 1 || !crkdata->e_list || !crkdata->v_list)
    return 0;
  Vertex *vb = nullptr, *ve = nullptr;
  const int ok = loop_state
                     ? red_chk_crkedgeloop(crkdata->n_crke, crkdata->e_list, crkdata->v_list, &vb,
                                           &ve, loop_state)
                     : red_chk_crkedge(crkdata->n_crke, crkdata->e_list, crkdata->v_list, &vb, &ve);
  if (!ok)
    return 0;
  set_end(&crkdata->v_begin, vb);
  set_end(&crkdata->v_end, ve);
  return 1;
}

} // namespace

int
gbl_chk_crkedge(CrkNclDsc *crkdata)
{
  return checked_mouth(crkdata, nullptr);
}

int
gbl_chk_crkedgeloop(CrkNclDsc *crkdata, int *loop_state)
{
  // Without this test a null pointer would silently switch checked_mouth to the check for open
  // chains.
  if (!loop_state)
    return 0;
  return checked_mouth(crkdata, loop_state);
}

int
gbl_chk_edgelist(Edge **edges, int count, Vertex **vertices, Vertex **begin, Vertex **end)
{
  if (count < 1 || !edges || !vertices || !begin || !end)
    return 0;
  return red_chk_crkedge(count, edges, vertices, begin, end) ? 1 : 0;
}

int
gbl_chk_circfrnpts(GeoPoint *tip0, GeoPoint *tip1, GeoPoint *midpt, float toler, Intrp_pts *frntpts)
{
  return red_gen_circrkfrnt(tip0, tip1, midpt, toler, frntpts);
}

// Looks for a use of the vertex in r, then of its crack mate, then of the members of its branch
// ring. A vertex that has a mate is decided by the mate and does not go on to the ring. On success
// vpt->vertex is a vertex used in r; the coordinates in vpt are not touched.
int
gbl_chk_vr(Region *r, VtxPnt *vpt)
{
  set_level(vpt->v_type);
  auto used = [&](Vertex *v) {
    Vertexuse *vu = nullptr;
    Edgeuse *eu = nullptr;
    Loopuse *lu = nullptr;
    Faceuse *fu = nullptr;
    Shell *s = nullptr;
    // The null test lets a missing mate count as not used.
    return v && red_i_vr(v, r, &vu, &eu, &lu, &fu, &s) != 0;
  };
  Vertex *v = vpt->vertex;
  if (used(v))
    return 1;
  if (sas_VtHasMate(v)) {
    Vertex *mate = sas_GetMateVt(v);
    if (!used(mate))
      return 0;
    vpt->vertex = mate;
    return 1;
  }
  if (!sas_VtHasBranchMate(v))
    return 0;
  Vertex *first = sas_GetFirstBranchVt(v);
  Vertex *b = first;
  // The walk ends when it returns to the first member or meets null; the bound also ends a ring
  // that never leads back to its start.
  for (long k = 0; b && k < gbl_walk_bound(VERTEX); k++) {
    if (used(b)) {
      vpt->vertex = b;
      return 1;
    }
    b = sas_GetNextBranchVt(b);
    if (b == first)
      break;
  }
  return 0;
}

// Works along the polyline: each later point is tried in its predecessor's region first, and
// points left in the free region are drawn into a neighbour's region afterwards. *n_reg starts at
// one and grows when the path enters another inner region, so it counts changes rather than
// distinct regions. On a return of 0 it is not written.
int
gbl_chk_PtsInSameReg(Hchy_level level,
                     int n_pts,
                     GeoPoint *pts,
                     float *tol,
                     Reg_pnt *reg_pts,
                     int *n_reg,
                     int chk_face)
{
  if (n_pts < 1)
    return 0;
  set_level(level);
  Region *const outer = free_region();
  auto plain = [&](int i) { return plain_point(level, *tol, pts[i]); };
  // The point mapped onto a face when it lies on one, else the plain point.
  auto mapped = [&](int i, Map_pnt *out) {
    GeoPoint p = pts[i];
    Map_pnt mp{};
    if (gbl_clstpt_face(level, tol, &p, &mp, 0)) {
      *out = mp;
      return true;
    }
    *out = plain(i);
    return false;
  };

  // 1. The candidate regions of the first point.
  reg_pts[0].pt = plain(0);
  reg_pts[0].reg = nullptr;
  std::vector<Region *> cand;
  {
    GeoPoint p = pts[0];
    VtxPnt vp{};
    EdgPnt ep{};
    Map_pnt mp{};
    bool on_entity = true;
    // A first point on a vertex, edge or face borders several regions, and all of them are kept as
    // candidates. Reducing them to one here could pick a region that the next point does not
    // share.
    if (gbl_clstpt_vertex(level, tol, &p, &vp, 0)) {
      cand = regions_of_vertex(vp.vertex);
    } else if (gbl_clstpt_edge(level, tol, &p, &ep, 0)) {
      cand = regions_of_edge(ep.edge);
    } else if (gbl_clstpt_face(level, tol, &p, &mp, 0)) {
      Region *r1 = nullptr, *r2 = nullptr;
      red_g_rf(mp.face, &r1, &r2);
      for (Region *r : {r1, r2})
        if (r)
          cand.push_back(r);
    } else {
      on_entity = false;
      Region *r = nullptr;
      gbl_chk_region(level, &p, &r);
      if (r)
        cand.push_back(r);
    }
    // A point on a vertex or an edge is still mapped onto a face where possible, so that the
    // stored point carries a face and parameters. If that fails, the plain point is stored.
    if (on_entity)
      mapped(0, &reg_pts[0].pt);
  }
  // Region lists can hold unfilled slots; they must go before the candidates are tested for
  // emptiness and compared.
  cand.erase(std::remove(cand.begin(), cand.end(), nullptr), cand.end());
  if (cand.empty())
    return 0;
  // An inner region is preferred to the free one, which is kept when the candidates offer nothing
  // else.
  Region *first_reg = outer;
  for (Region *r : cand)
    if (r != outer) {
      first_reg = r;
      break;
    }

  // 2. Two points: the second point tried against the first point's candidates.
  if (n_pts == 2) {
    GeoPoint q = pts[1];
    VtxPnt vp{};
    Region *both = nullptr;
    if (gbl_clstpt_vertex(level, tol, &q, &vp, 0)) {
      // For a vertex the answer is a region common to both points, the free region excluded, found
      // by comparing lists instead of testing containment. With candidates A and B and a vertex
      // touching B and C, the result is B.
      const std::vector<Region *> rv = regions_of_vertex(vp.vertex);
      for (Region *c : cand)
        if (c != outer && has(rv, c)) {
          both = c;
          break;
        }
    } else {
      for (Region *c : cand) {
        // Each attempt starts from the original coordinates, in case a previous query moved the
        // point.
        GeoPoint q1 = pts[1];
        if (gbl_chk_cur_region(level, &q1, c)) {
          both = c;
          break;
        }
      }
    }
    if (both) {
      reg_pts[0].reg = reg_pts[1].reg = both;
      // The return value is not needed: mapped stores either the face point or the plain one.
      mapped(1, &reg_pts[1].pt);
      *n_reg = 1;
      return 1;
    }
  }

  // 3. General case.
  reg_pts[0].reg = first_reg;
  int n = 1;
  for (int q = 1; q < n_pts; q++) {
    reg_pts[q].pt = plain(q);
    Region *prev = reg_pts[q - 1].reg;
    GeoPoint p = pts[q];
    // Staying in the predecessor's region avoids a new search and a needless change of region. The
    // free region is excluded here, so that a point following one in the free region gets a search
    // of its own.
    if (prev != outer && gbl_chk_cur_region(level, &p, prev)) {
      reg_pts[q].reg = prev;
      // chk_face governs just the points that stay in the predecessor's region. A point for which
      // no inner region is found is mapped onto a face regardless of the flag.
      if (chk_face) {
        Map_pnt mp{};
        if (mapped(q, &mp))
          reg_pts[q].pt = mp;
      }
    } else {
      Region *r = nullptr;
      gbl_chk_region(level, &p, &r);
      if (r && r != outer) {
        reg_pts[q].reg = r;
      } else {
        reg_pts[q].reg = outer;
        Map_pnt mp{};
        if (mapped(q, &mp)) {
          reg_pts[q].pt = mp;
          Region *r1 = nullptr, *r2 = nullptr;
          red_g_rf(mp.face, &r1, &r2);
          // A point on the face between two regions belongs to both, so the side the polyline
          // comes from wins. With A before it and a face between A and B, it gets A; if neither
          // side matches, it stays in the free region.
          if (r1 && r1 == prev)
            reg_pts[q].reg = r1;
          else if (r2 && r2 == prev)
            reg_pts[q].reg = r2;
        }
      }
      // Every new inner region counts, the last point's too, so that the caller learns that
      // the points do not lie in one region.
      if (reg_pts[q].reg != prev && reg_pts[q].reg != outer)
        n++;
      // The last point joins its predecessor although the change has been counted. Three points
      // found in A, A and B end as A, A, A with a count of 2.
      if (q == n_pts - 1 && reg_pts[q].reg != prev)
        reg_pts[q].reg = prev;
    }
    if (q == 1 && reg_pts[1].reg != reg_pts[0].reg) {
      // When the first point has an inner region, the second is drawn into it and the count is
      // taken back: A followed by B was counted as 2 and returns to 1. A second point in the free
      // region raised no count, which is why n is tested before it is lowered.
      if (reg_pts[0].reg != outer) {
        reg_pts[1].reg = reg_pts[0].reg;
        if (n > 1)
          n--;
      } else if (has(cand, reg_pts[1].reg)) {
        reg_pts[0].reg = reg_pts[1].reg;
        if (n > 1)
          n--;
      }
    }
  }

  // 4. A polyline that starts and ends in one region: inner points in the free region between
  //    two points of one region join it.
  if (n > 1 && reg_pts[0].reg == reg_pts[n_pts - 1].reg) {
    for (int q = 1; q <= n_pts - 2; q++) {
      if (reg_pts[q].reg != outer)
        continue;
      Region *before = reg_pts[q - 1].reg;
      // Looking two points ahead closes a gap of two free points: in A, free, free, A the first
      // gap point sees A at q + 2 and joins, then the second has A on both sides. The modulo keeps
      // the index in range: for q = n_pts - 2 it gives 0, the first point.
      if (before == reg_pts[q + 1].reg || before == reg_pts[(q + 2) % n_pts].reg) {
        reg_pts[q].reg = before;
        if (n > 1)
          n--;
      }
    }
  }
  // 5. Points still in the free region take the first point's region.
  for (int q = 1; q < n_pts; q++)
    if (reg_pts[q].reg == outer)
      reg_pts[q].reg = reg_pts[0].reg;
  *n_reg = n;
  return 1;
}

// Projects the point onto each edge that supports it and keeps the nearest result. The comparison
// is strict, so on equal distances the earlier edge in the list stays. *edge_pt is not written
// when nothing can be projected.
int
gbl_chk_clstptelist(int n, Edge **e_list, GeoPoint *pt, EdgPnt *edge_pt)
{
  float best = 9.9e29f;
  bool ok = false;
  for (int i = 0; i < n; i++) {
    Egeomdesc_attr *d = gbl_edge_desc(e_list[i]);
    if (!d || !d->geo_func->proxmty_func)
      continue;
    // Projection overwrites its point, so each edge gets a fresh copy, and *pt stays available for
    // measuring the distance. The huge tolerance leaves the choice by distance to the comparison
    // below.
    GeoPoint p = *pt, tang{0, 0, 0};
    float ratio = 0.0f, tol = 9.9e29f;
    if (!d->geo_func->proxmty_func(&tol, reinterpret_cast<Edge_attrib *>(e_list[i]->a_ptr), &p,
                                   &ratio, &tang))
      continue;
    const float dd = dist(p, *pt);
    if (dd < best) {
      best = dd;
      *edge_pt = EdgPnt{e_list[i], current_level(), p.x, p.y, p.z, ratio};
      ok = true;
    }
  }
  return ok ? 1 : 0;
}

// ---- Model ----

int
gbl_chk_modelsize(float *center, float *half_size)
{
  red_chk_modelsize(center, half_size);
  return 1;
}

int
gbl_chk_open_edges(Edge **edges, int room)
{
  red_setmodel(GEO_MODEL);
  int n = 0;
  // NEXT names just the entity type, so the kernel holds the position of this walk. Starting
  // another edge walk inside the loop would disturb it.
  Edge *first = reinterpret_cast<Edge *>(red_g_b(FIRST, EDGE));
  for (Edge *e = first; e;) {
    // The uses around the edge, both sides of each face: where the faces close nothing, one
    // face meets the edge once, with its two sides. A slit (one face twice) or a wire is not
    // taken for an open edge.
    constexpr int kRing = 64;
    std::vector<Edgeuse *> seen;
    bool wire = false;
    Edgeuse *eu0 = e->eeu_ptr, *eu = eu0;
    for (int k = 0; eu && k < kRing; k++) {
      // The mate is added next to the use itself because the radial step leads on to another face.
      // Uses already seen are skipped, so an edge with a single face ends with exactly two.
      for (Edgeuse *u : {eu, eu->eueu_mate_ptr})
        if (u && std::find(seen.begin(), seen.end(), u) == seen.end()) {
          seen.push_back(u);
          // A use that does not hang from a loop bounds no face and marks the edge as a wire,
          // which is then left out even if it has two uses.
          wire = wire || u->upptr != LOOPUSE;
        }
      eu = eu->eueu_radial_ptr;
      if (eu == eu0)
        break;
    }
    if (!wire && seen.size() == 2) {
      // Counting goes on after the array is full, so the caller can see how much room is needed:
      // with room for 10 and 14 open edges, ten are stored and 14 is returned. A room of 0 just
      // counts.
      if (n < room)
        edges[n] = e;
      n++;
    }
    e = reinterpret_cast<Edge *>(red_g_b(NEXT, EDGE));
    if (e == first)
      break;
  }
  return n;
}

int
gbl_chk_closemodel(void)
{
  return red_chk_closemodel();
}

int
gbl_chk_closeregion(void)
{
  return red_chk_closeregion();
}

int
gbl_chk_homogfaces(Hchy_level level)
{
  set_level(level);
  return red_chk_homogfaces(gblGetModelType(level));
}

int
gbl_chk_homogregions(Hchy_level level)
{
  set_level(level);
  return red_chk_homogregions(gblGetModelType(level));
}

int
gbl_chk_bemelmtype(Map_pnt *coords, Face **f, Mesh_f_type *elem_type)
{
  Map_pnt c = *coords;
  Face *mf = nullptr;
  // The face in coords serves to name the surface; the mesh face is then sought among the
  // mesh-level faces sharing its descriptor.
  if (!gbl_chk_mapface(MSH, &c, gbl_face_desc(coords->face), &mf) || !mf)
    return 0;
  *f = mf;
  red_chk_bemface(mf, elem_type);
  return 1;
}

int
gbl_chk_mshface(Map_pnt *coords, Face *probable, Face **f)
{
  red_setmodel(MSH_MODEL);
  // Testing the caller's guess first saves the search through the model when successive points
  // fall on the same face.
  if (probable && contains(coords, probable)) {
    *f = probable;
    return 1;
  }
  Map_pnt c = *coords;
  Face *found = nullptr;
  if (red_chk_face(&c, &found) && found) {
    *f = found;
    return 1;
  }
  gbl_info("point is not on given surface");
  return 0;
}

int
gbl_chk_RegID(int id, RegData *reg)
{
  Region *hit = nullptr;
  gbl_each_region([&](Region *r) {
    if (r->cnt == id)
      hit = r;
    // Returning false ends the walk, so if an id occurs twice, the first region met is the one
    // reported.
    return hit == nullptr;
  });
  if (!hit)
    return 0;
  reg->region = hit;
  reg->r_type = current_level();
  return 1;
}

int
gbl_chk_NumReg(int *n_reg, Region **only_reg)
{
  return red_chk_num_regions(n_reg, only_reg) != 0 ? 1 : 0;
}

// n_reg is the capacity of regions. The number stored is not reported, and a result of 1 also
// covers fewer regions than that, with the remaining entries untouched. gbl_chk_NumReg supplies
// the number to allocate for.
int
gbl_chk_GetReg(int n_reg, Region **regions)
{
  Region *const outer = free_region();
  int n = 0;
  bool fits = true;
  gbl_each_region([&](Region *r) {
    // Returning true here skips the region and continues the walk, whereas false ends it.
    if (r == outer || red_chk_reg_is_crk(r))
      return true;
    if (n == n_reg) {
      fits = false;
      return false;
    }
    regions[n++] = r;
    return true;
  });
  return fits ? 1 : 0;
}

// ---- Chains of edges ----

int
gbl_chk_face_edges(EdgeData *edge_data, int num_edges, Vertex **v_begin, Vertex **v_end)
{
  if (num_edges < 1) {
    gbl_info("No edges in list");
    return 0;
  }
  if (!red_chk_face_edges(num_edges, edge_data, v_begin, v_end)) {
    gbl_info("Chain of edges does not form a face");
    return 0;
  }
  return 1;
}

int
gbl_chk_reg_edges(EdgeData *edge_data, int num_edges, Region **region)
{
  if (num_edges < 1) {
    gbl_info("No edges in list");
    return 0;
  }
  if (!red_chk_reg_edges(num_edges, edge_data, region)) {
    gbl_info("Edges fall in multiple regions");
    return 0;
  }
  return 1;
}

int
gbl_chk_corners(
    int num_edges, EdgeData *edge_data, VtData *v_corner, int *n_corners, Vertex *v_b, Vertex *v_e)
{
  if (num_edges < 3) {
    gbl_info("Less than three edges in list");
    return 0;
  }
  if (!red_chk_corners(num_edges, edge_data, v_corner, n_corners, v_b, v_e)) {
    gbl_info("Corners not found");
    return 0;
  }
  return 1;
}

int
gbl_chk_patch(int n_edges, EdgeData *edge_data, int n_corners, int *face_type)
{
  if (n_edges < 3) {
    gbl_info("Less than three edges in list");
    return 0;
  }
  if (!red_chk_patch(n_edges, edge_data, n_corners, face_type)) {
    gbl_info("Invalid patch");
    return 0;
  }
  return 1;
}

int
gbl_chk_shcrk_edges(int n_edges, Edge **edges, Vertex **v_begin, Vertex **v_end)
{
  // Just the kernel's answer 1 counts as a usable chain; any other nonzero answer is turned into
  // 0.
  return red_chk_continchain(n_edges, edges, v_begin, v_end) == 1 ? 1 : 0;
}

// Compares edges by address along the first loop of each face. One face without a hit settles the
// answer as 0, and so does a null face; an empty face list gives 1.
int
gbl_chk_faces_on_edges(int n_edges, Edge **edges, int n_faces, Face **faces)
{
  for (int i = 0; i < n_faces; i++) {
    Face *f = faces[i];
    Loopuse *lu = f && f->ffu_ptr ? f->ffu_ptr->fulu_ptr : nullptr;
    bool hit = false;
    // What hangs below a loop use need not be edge uses. The type has to be checked before
    // lueu_ptr is read from the dwn union.
    if (lu && lu->downptr == EDGEUSE)
      gbl_each(
          lu->dwn.lueu_ptr, +[](Edgeuse *eu) { return eu->fwd.lueu_cw; }, EDGEUSE,
          [&](Edgeuse *eu) {
            hit = std::find(edges, edges + n_edges, eu->eue_ptr) != edges + n_edges;
            // Returning false stops at the first edge found, which also keeps a later edge from
            // resetting hit.
            return !hit;
          });
    if (!hit)
      return 0;
  }
  return 1;
}

int
gbl_chk_intsctplanelist(int n, Edge **e_list, GeoNormPlane *plane, EdgPnt *edge_pt)
{
  const GeoPlane pl{plane->a, plane->u, plane->v};
  for (int i = 0; i < n; i++) {
    Egeomdesc_attr *d = gbl_edge_desc(e_list[i]);
    if (!d || !d->geo_func->intsctplan_func)
      continue;
    GeoPoint p{0, 0, 0};
    float ratio = 0.0f;
    // Just the answer 1 is taken as a meeting; with any other the search moves on to the next
    // edge. Edges without an intsctplan_func have been passed over above.
    if (d->geo_func->intsctplan_func(reinterpret_cast<Edge_attrib *>(e_list[i]->a_ptr), &pl, &p,
                                     &ratio) == 1) {
      edge_pt->edge = e_list[i];
      edge_pt->x = p.x;
      edge_pt->y = p.y;
      edge_pt->z = p.z;
      edge_pt->ratio = ratio;
      return 1;
    }
  }
  return 0;
}

// ---- Vertices, edges and common faces ----

int
gbl_chk_enormal(EdgPnt *edge_pt, GeoPoint *normal)
{
  return red_chk_enormal(edge_pt->edge, edge_pt->ratio, normal);
}

int
gbl_chk_vnormal(VtxPnt *vpt, GeoPoint *normal)
{
  return red_chk_vnormal(vpt->vertex, normal);
}

void
gbl_chk_vcoords(Vertex *v, GeoPoint *coords)
{
  *coords = gbl_vertex_xyz(v);
}

int
gbl_chk_cmnface(Vertex *v0, Vertex *v1, MapLine *mapline)
{
  return common_face(v0, v1, mapline, false);
}

int
gbl_chk_cmncrkface(Vertex *v0, Vertex *v1, MapLine *mapline)
{
  return common_face(v0, v1, mapline, true);
}

int
gbl_chk_cmnfacevpt(Vertex *v0, Map_pnt *pt1, Map_pnt *pt0)
{
  Vertexuse *vu = nullptr;
  if (!red_chk_vuonface(v0, pt1->face, &vu) || !vu)
    return 0;
  float ratio[2];
  face_ratios(pt1->face, ratio);
  // The tolerances are set on pt1 before it is copied, so both points carry the same ones. When v0
  // has no use on the face, neither point is changed.
  pt1->mu_tol = ratio[0] * pt1->c_tol;
  pt1->mv_tol = ratio[1] * pt1->c_tol;
  *pt0 = *pt1;
  gbl_place(pt0, gbl_vertex_xyz(v0), gbl_vu_uv(vu));
  return 1;
}

int
gbl_chk_cmnfaceedge(
    Vertex *v0, Vertex *v1, int *face_found, MapLine *mapline, int *edge_found, Edge **e)
{
  return common_face_edge(v0, v1, face_found, mapline, edge_found, e, false);
}

int
gbl_chk_cmncrkfaceedge(
    Vertex *v0, Vertex *v1, int *face_found, MapLine *mapline, int *edge_found, Edge **e)
{
  return common_face_edge(v0, v1, face_found, mapline, edge_found, e, true);
}

namespace {

// The distinct faces around the edge.
std::vector<Face *>
faces_of_edge(Edge *e)
{
  int n = 0;
  red_g_nfe(e, &n);
  std::vector<Face *> occ(static_cast<size_t>(std::max(n, 0)), nullptr), out;
  if (n > 0)
    red_g_f_on_e(e, occ.data(), n);
  // The kernel lists a face once per occurrence around the edge. Without removing repeats, a face
  // that meets the edge twice would pass for two faces in gbl_chk_cornermappt.
  for (Face *f : occ)
    if (f && std::find(out.begin(), out.end(), f) == out.end())
      out.push_back(f);
  return out;
}

bool
ends_at(Edge *e, Vertex *v)
{
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  // The ends start out null, so without the test of v a null vertex would match an end the kernel
  // did not set.
  return v && (v == v1 || v == v2);
}

} // namespace

int
gbl_chk_cornermappt(Edge *e, Vertex *corner, MapLine *pts)
{
  const std::vector<Face *> f = faces_of_edge(e);
  if (f.size() != 2 || !ends_at(e, corner))
    return 0;
  float tol = pts->pt0.c_tol;
  const Hchy_level level = current_level();
  // Local points are used so that pts is replaced when both mappings succeed and stays whole
  // otherwise. The tolerance was read from pts->pt0 beforehand.
  Map_pnt p0{}, p1{};
  if (!gbl_mapvt_face(level, f[0], corner, &tol, &p0) ||
      !gbl_mapvt_face(level, f[1], corner, &tol, &p1))
    return 0;
  pts->pt0 = p0;
  pts->pt1 = p1;
  return 1;
}

int
gbl_chk_cornervert(Edge *e, Vertex *corner, Vertex *v, MapLine *pts)
{
  if (!ends_at(e, corner))
    return 0;
  float tol = pts->pt0.c_tol;
  const Hchy_level level = current_level();
  // Faces are tried in the order they occur around the edge, and the first one carrying both
  // vertices wins. Unlike gbl_chk_cornermappt, this accepts an edge with any number of faces.
  for (Face *f : faces_of_edge(e)) {
    Map_pnt p0{}, p1{};
    if (gbl_mapvt_face(level, f, v, &tol, &p1) && gbl_mapvt_face(level, f, corner, &tol, &p0)) {
      pts->pt0 = p0;
      pts->pt1 = p1;
      return 1;
    }
  }
  return 0;
}

// ---- Interface faces ----

int
gbl_chk_ecircuit(IntrFcBdyDsc *f_bdry)
{
  return red_get_ecircuit(f_bdry->n_verts, &f_bdry->n_found_e, f_bdry->v_list, f_bdry->e_list,
                          f_bdry->found_vert, f_bdry->found_edge);
}

int
gbl_chk_intrfacetype(IntrFcBdyDsc *f_bdry, GeoPoint *pts)
{
  Geo_type type = FREE_GEOT;
  const int ok = red_get_intrfacetype(f_bdry->n_verts, pts, f_bdry->e_list, f_bdry->found_edge,
                                      f_bdry->edpts_list, &f_bdry->n_corners, &type);
  // A failed classification leaves the previous geo_type in place.
  if (ok)
    f_bdry->geo_type = type;
  return ok;
}

// A plane needs no interior grid, so pts is returned empty and the boundary vertices alone go into
// vts as packed x, y, z triples: vertex 2 fills entries 6, 7 and 8.
int
gbl_chk_planintrface(IntrFcBdyDsc *f_bdry, float *tol, Tplgy_pts *vts, Intrp_pts *pts)
{
  const int n = f_bdry->n_verts;
  *pts = Intrp_pts{0, 0, nullptr};
  vts->n_verts = n;
  // At least one triple is allocated, so an empty boundary does not ask for zero bytes.
  vts->points =
      static_cast<float *>(utl_calloc(static_cast<size_t>(std::max(n, 1)) * 3, sizeof(float)));
  for (int i = 0; i < n; i++) {
    const GeoPoint p = gbl_vertex_xyz(f_bdry->v_list[i]);
    vts->points[3 * i] = p.x;
    vts->points[3 * i + 1] = p.y;
    vts->points[3 * i + 2] = p.z;
  }
  float t = 0.001f;
  for (int i = 0; i + 1 < n; i++) {
    const float d = dist(gbl_vertex_xyz(f_bdry->v_list[i]), gbl_vertex_xyz(f_bdry->v_list[i + 1]));
    if (t > d)
      t = 0.01f * d;
  }
  *tol = floor_tol(t);
  return 1;
}

// Finds which boundary positions are the four corners, then lets the kernel build the grid.
// Corners must appear in the order of v_corners along the boundary; a mismatch is reported through
// bad_bspl and refused before the kernel is called.
int
gbl_chk_bsplintrface(IntrFcBdyDsc *f_bdry, float *tol, Tplgy_pts *vts, Intrp_pts *pts)
{
  const int n = f_bdry->n_verts;
  if (n < 1 || !f_bdry->v_corners) {
    bad_bspl();
    return 0;
  }
  const VtxPnt *corner = f_bdry->v_corners;
  // Position of the first corner, where the round below starts so that the corners come up in
  // their own order. It stays 0 when that corner is not among the existing vertices.
  int p = 0;
  for (int q = 0; q < n; q++)
    if (f_bdry->found_vert[q] == 1 && f_bdry->v_list[q] == corner[0].vertex) {
      p = q;
      break;
    }
  int corner_id[4] = {0, 0, 0, 0};
  int c = 0;
  for (int q = 0; q < n; q++) {
    // The modulo carries the round past the end of the list. With six existing vertices and
    // corners at positions 2, 3, 5 and 0, the visits run 2, 3, 4, 5, 0, 1 and corner_id becomes 2,
    // 3, 5, 0.
    const int at = (q + p) % n;
    if (f_bdry->found_vert[at] == 1) {
      // An existing vertex that is not the next corner is simply passed over, as it may lie along
      // a side. The test of c comes first so that corner is not read beyond its fourth entry.
      if (c < 4 && f_bdry->v_list[at] == corner[c].vertex)
        corner_id[c++] = at;
      continue;
    }
    // A new boundary point must be the next corner, itself a new point.
    if (c >= 4 || corner[c].vertex) {
      bad_bspl();
      return 0;
    }
    corner_id[c++] = at;
  }
  // Fewer than four matches means that a corner is missing from the boundary or comes out of
  // order.
  if (c != 4) {
    bad_bspl();
    return 0;
  }
  float t = 0.001f;
  for (int i = 0; i < 3; i++) {
    const float d = 0.01f * dist(vtx_point(corner[i]), vtx_point(corner[i + 1]));
    if (t > d)
      t = 0.01f * d;
  }
  *tol = floor_tol(t);
  return red_gen_bsplintrface(n, f_bdry->v_list, f_bdry->e_list, f_bdry->found_vert,
                              f_bdry->found_edge, corner_id, f_bdry->edpts_list, 4, 6, vts, pts);
}

int
gbl_chk_bzieintrface(IntrFcBdyDsc *f_bdry, float *tol, Tplgy_pts *vts, Intrp_pts *pts)
{
  if (!f_bdry->v_corners)
    return 0;
  const VtxPnt *corner = f_bdry->v_corners;
  // The tolerance is a hundredth of the shortest side of the corner triangle, the closing side
  // included. A shortest side of 0.5 gives 0.005; sides below 0.001 fall to the floor value.
  const float d = std::min({dist(vtx_point(corner[0]), vtx_point(corner[1])),
                            dist(vtx_point(corner[1]), vtx_point(corner[2])),
                            dist(vtx_point(corner[2]), vtx_point(corner[0]))});
  *tol = floor_tol(0.01f * d);
  Vertex *vc[3] = {corner[0].vertex, corner[1].vertex, corner[2].vertex};
  // Counts the corners that are existing vertices. A null entry stands for a new point and keeps
  // its place in vc, so corners 0 and 2 existing give a count of 2 with vc[1] null.
  const int ncv = (vc[0] ? 1 : 0) + (vc[1] ? 1 : 0) + (vc[2] ? 1 : 0);
  return red_gen_bzieintrface(f_bdry->v_list, f_bdry->n_found_v, f_bdry->e_list, f_bdry->n_found_e,
                              f_bdry->found_vert, f_bdry->found_edge, ncv, vc, f_bdry->edpts_list,
                              vts, pts);
}
