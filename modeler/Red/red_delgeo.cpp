// The modeler's delete operators on the one level of its kernel: vertices, vertices between two
// edges, edges between faces of one surface, wire edges, interface faces, faces with their
// descriptor's other faces, and the merge of two faces; refusals go to standard output, the
// error package or the interface message hook, as each operator says.

#include "Red/red_delgeo.h"

#include "Err/err_pckg.h"
#include "Red/red_addgeo.h"
#include "Red/red_chk.h"
#include "Red/red_geo_int.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/red_split_geo.h"
#include "Red/red_sup.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace {

// Upper bound on the steps of a ring walk, so that a ring which does not lead back to its start
// cannot hold the program in a loop.
constexpr int kWalkMax = 1 << 20;

// Tells whether an entity was removed by an operator that has just run. Pointers gathered before a
// kill must pass this test before they are read; null counts as gone.
bool
gone(const void *d)
{
  return d == nullptr || red_chk_deldesc(reinterpret_cast<Gendesc *>(const_cast<void *>(d)));
}

void
tell(const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, text);
}

// The box of the region that survived between r1 and r2, and the outside face uses.
void
after_region_join(Region *r1, Region *r2)
{
  // The same region on both sides means that removing the face joined nothing, so box and outside
  // face uses stay as they are.
  if (r1 == r2)
    return;
  Region *keep = !gone(r1) ? r1 : !gone(r2) ? r2 : nullptr;
  if (keep) {
    // Zeros are preset because red_chk_bndbox leaves the box untouched for a region that has
    // neither faces nor a lone vertex.
    float box[6] = {0, 0, 0, 0, 0, 0};
    red_chk_bndbox(keep, box);
    sas_region(SET_REGION_BOX, go_arg(keep->a_ptr), go_arg(box), 0, 0);
  }
  red_sup_SetOutsideFU();
}

float
dist2(const GeoPoint &a, const GeoPoint &b)
{
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// The interior points of an edge divided into n segments, from its first vertex to its last.
bool
interior_points(Edge *e, int n, std::vector<GeoPoint> *out)
{
  // n segments have n - 1 points between them, so 3 segments give 2. One segment has none, and
  // that counts as success.
  out->assign(static_cast<std::size_t>(n > 1 ? n - 1 : 0), GeoPoint{0, 0, 0});
  if (n <= 1)
    return true;
  Egeomdesc_attr *d = rg_edesc(e);
  return d && sas_eops(d)->subdvd_func &&
         sas_eops(d)->subdvd_func(rg_eatt(e), n, 0, 1.0f, out->data()) != 0;
}

// Whether the squeeze of the run through v can merge e1 into e0 there and nowhere else: two
// distinct edges of the same kind (both wire or both in faces) joining v to two other distinct
// vertices, v between exactly those two, and no face edge of a loop that is not homogeneous.
bool
merge_possible(Vertex *v, Edge *e0, Edge *e1, Vertex *far0, Vertex *far1)
{
  if (e0 == e1 || far0 == v || far1 == v || far0 == far1)
    return false;
  if (go_wire(e0) != go_wire(e1))
    return false;
  // The topology's own view of v must name the same two edges, in either order.
  Edge *h0 = nullptr, *h1 = nullptr;
  if (!red_i_homogvert(v, &h0, &h1))
    return false;
  if (!((h0 == e0 && h1 == e1) || (h0 == e1 && h1 == e0)))
    return false;
  if (!go_wire(e0)) {
    // Every loop use through v runs from one edge straight into the other.
    Edgeuse *first = e0->eeu_ptr, *x = first;
    // Each step looks at a use of e0 and its mate, then crosses to the mate's radial neighbour,
    // until the first use comes round again. This reaches the loops on every face at the edge.
    for (int k = 0; x && k < kWalkMax; k++) {
      for (Edgeuse *y : {x, x->eueu_mate_ptr}) {
        if (!y || y->upptr != LOOPUSE)
          return false;
        Edgeuse *nx = y->fwd.lueu_cw, *pv = y->bck.lueu_ccw;
        // If the next use starts at v, this one runs into v and the loop must go on along e1. A
        // use that starts at v must in turn have come from e1. A loop that turns into a third edge
        // at v rules the merge out.
        const bool ends_at_v = nx && nx->euvu_ptr->vuv_ptr == v;
        const bool starts_at_v = y->euvu_ptr->vuv_ptr == v;
        if (ends_at_v && nx->eue_ptr != e1)
          return false;
        if (starts_at_v && (!pv || pv->eue_ptr != e1))
          return false;
      }
      x = x->eueu_mate_ptr ? x->eueu_mate_ptr->eueu_radial_ptr : nullptr;
      if (x == first)
        break;
    }
  }
  return true;
}

} // namespace

int
red_d_gv(Vertex *v)
{
  if (!v || !v->vvu_ptr)
    return 0;
  // A vertex that splits an edge belongs to that edge's geometry, so it gets its own message
  // before the general test for edge uses.
  if (rg_is_split(v) && v->vvu_ptr->upptr == EDGEUSE) {
    std::puts("Vertex created by splitting edge. Delete from EDGE.");
    return 0;
  }
  // All uses are looked at, since one edge use anywhere is enough to refuse. The ring has been
  // walked when the first use comes back.
  Vertexuse *first = nullptr, *vu = nullptr;
  red_g_vuv(v, FIRST, &first);
  vu = first;
  for (int k = 0; vu && k < kWalkMax; k++) {
    if (vu->upptr == EDGEUSE) {
      std::puts("Vertex has edge uses. Kill edges first.");
      return 0;
    }
    red_g_vuv(v, NEXT, &vu);
    if (vu == first)
      break;
  }
  if (v->a_ptr) {
    // The mate goes first, and v stays if the mate cannot be deleted.
    if (auto *m = reinterpret_cast<Vertex *>(sas_vertex(GET_CRK_MATE, go_arg(v->a_ptr), 0, 0, 0)))
      if (!red_del_v(m))
        return 0;
  }
  return red_del_v(v);
}

// Replaces whatever geometry the edge has by the straight line between its present end vertices.
// The count of 1 is the number of segments, one less than the two points given.
int
red_bspltoline(Edge *e)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  const GeoPoint pa = go_xyz(a), pb = go_xyz(b);
  float line[6] = {pa.x, pa.y, pa.z, pb.x, pb.y, pb.z};
  Intrp_pts lp{1, 0, line};
  rg_set_egeom(e, LINE_EDGE, &lp);
  return 1;
}

// Removes a vertex between two edges by turning both into one B-spline edge through points sampled
// from the old shapes. The order matters: test and sample, straighten and align, squeeze, then
// give the surviving edge its curve. A null vertex has no edges and is refused by the count.
int
red_d_gve(Vertex *v)
{
  int ne = 0;
  if (v)
    red_g_nev(v, &ne);
  if (ne != 2) {
    std::puts("red_d_gve:  Cannot delete vertex (# of edges != 2).");
    return 0;
  }
  Edge *el[2] = {nullptr, nullptr};
  red_g_evlist(v, el, 2);
  Edge *e0 = el[0], *e1 = el[1];
  Vertex *far0 = rg_other_end(e0, v), *far1 = rg_other_end(e1, v);

  // Everything the final squeeze needs is checked, and every point is gathered, before an edge
  // changes: a refusal leaves the model as it was.
  int n[2] = {1, 1};
  std::vector<GeoPoint> in[2];
  bool ready = merge_possible(v, e0, e1, far0, far1);
  Edge *pair[2] = {e0, e1};
  for (int i = 0; i < 2 && ready; i++) {
    Egeomdesc_attr *d = rg_edesc(pair[i]);
    ready = d && sas_eops(d)->minsubdv_func && sas_eops(d)->subdvd_func;
    if (!ready)
      break;
    // The edge proposes its own subdivision, raised to at least 3 segments for a B-spline and 2
    // for other kinds, so each edge adds at least one interior point. Two straight edges at 2
    // segments each give five points in all: far0, one, v, one, far1.
    sas_eops(d)->minsubdv_func(rg_eatt(pair[i]), &n[i]);
    if (rg_etype(pair[i]) == BSPL_EDGE && n[i] <= 2)
      n[i] = 3;
    else if (n[i] <= 1)
      n[i] = 2;
    ready = interior_points(pair[i], n[i], &in[i]);
  }
  if (!ready) {
    std::puts("Could not delete vertex; red_sqz_ge failed");
    return 0;
  }
  // A split mark names a pair of edges. One of these two edges is about to go, so marks at the far
  // ends must not go on naming it.
  sas_geo_vertex(CLR_SPLIT_GV, go_arg(far0->a_ptr), 0, 0, 0);
  sas_geo_vertex(CLR_SPLIT_GV, go_arg(far1->a_ptr), 0, 0, 0);

  // One list: far0, e0's interior from far0's side, v, e1's interior from v's side, far1.
  const GeoPoint pf0 = go_xyz(far0), pv = go_xyz(v), pf1 = go_xyz(far1);
  std::vector<GeoPoint> list{pf0};
  // The samples run from the edge's first vertex, which may be the wrong end for the list. If the
  // last point is not farther from the joining point than the first, they are turned round.
  auto append = [&](std::vector<GeoPoint> &pts, const GeoPoint &from) {
    if (!pts.empty() && !(dist2(from, pts.back()) > dist2(from, pts.front())))
      std::reverse(pts.begin(), pts.end());
    list.insert(list.end(), pts.begin(), pts.end());
  };
  append(in[0], pf0);
  list.push_back(pv);
  append(in[1], pv);
  list.push_back(pf1);

  // The curves can be dropped now because their shape is already held in the list.
  for (Edge *e : pair)
    if (rg_etype(e) == BSPL_EDGE)
      red_bspltoline(e);
  // Edges pointing against each other: one is reversed.
  Vertex *a0 = nullptr, *b0 = nullptr, *a1 = nullptr, *b1 = nullptr;
  red_g_ve(e0, &a0, &b0);
  red_g_ve(e1, &a1, &b1);
  const GeoPoint d0 = go_xyz(b0), s0 = go_xyz(a0), d1 = go_xyz(b1), s1 = go_xyz(a1);
  // A negative product of the two end-to-end vectors is taken as opposite directions: (0,0,0) to
  // (1,0,0) against (2,0,0) to (1,0,0) gives -1. The reversed edge has its line set again because
  // its end vertices have changed places.
  const float dot =
      (d0.x - s0.x) * (d1.x - s1.x) + (d0.y - s0.y) * (d1.y - s1.y) + (d0.z - s0.z) * (d1.z - s1.z);
  if (dot < 0.0f) {
    Edge *r = e0->eeu_ptr->orientation == SAME ? e0 : e1;
    red_reverse_eu_on_ge(r);
    red_bspltoline(r);
  }
  // v is marked as the split between e0 and e1, so that the squeeze finds them as two pieces of
  // one edge.
  sas_geo_vertex(SET_SPLIT_GV, go_arg(v->a_ptr), go_arg(e0), go_arg(e1), 0);
  // Uses and loop are noted before the squeeze, when both edges still exist; which edge survives
  // is known only afterwards.
  Edgeuse *eu0 = e0->eeu_ptr, *eu1 = e1->eeu_ptr;
  Loopuse *lu = eu0->upptr == LOOPUSE ? eu0->up.eulu_ptr : nullptr;
  // A success report is not enough: one of the two edges must really be gone.
  if (!red_sqz_ge(e0) || (!gone(e0) && !gone(e1))) {
    std::puts("Could not delete vertex; red_sqz_ge failed");
    return 0;
  }
  Edge *surv = !gone(e0) ? e0 : e1;
  Edgeuse *surv_eu = surv == e0 ? eu0 : eu1;
  // If the loop still enters through a use of the removed edge, its entry is moved to the
  // survivor, and the mate loop's entry to the survivor's mate use.
  if (lu && !gone(lu) && lu->downptr == EDGEUSE && lu->dwn.lueu_ptr &&
      gone(lu->dwn.lueu_ptr->eue_ptr) && !gone(surv_eu)) {
    lu->dwn.lueu_ptr = surv_eu;
    if (lu->lulu_mate_ptr && surv_eu->eueu_mate_ptr)
      lu->lulu_mate_ptr->dwn.lueu_ptr = surv_eu->eueu_mate_ptr;
  }
  // The curve from the survivor's first vertex.
  Vertex *sa = nullptr, *sb = nullptr;
  red_g_ve(surv, &sa, &sb);
  const GeoPoint ps = go_xyz(sa);
  // The point list must start at the survivor's first vertex, or the curve would run against its
  // edge.
  if (!(dist2(ps, list.back()) > dist2(ps, list.front())))
    std::reverse(list.begin(), list.end());
  std::vector<float> flat;
  for (const GeoPoint &p : list)
    flat.insert(flat.end(), {p.x, p.y, p.z});
  // The count is in segments: five points give 4.
  const int count = static_cast<int>(list.size()) - 1;
  Intrp_pts ip{count, 0, flat.data()};
  rg_set_egeom(surv, BSPL_EDGE, &ip);
  red_reparm_spl(surv, count);
  return 1;
}

// Deletes an edge between two faces that share one geometric descriptor, so the remaining face
// needs no new surface. Afterwards each end vertex is tidied, because it may have existed only for
// this edge.
int
red_d_ge(Edge *e)
{
  Face *fr = nullptr, *fl = nullptr;
  if (red_i_manife(e, &fr, &fl) != 1 || !fr || !fl) {
    red_edit_refuse("NON_MANIF_DE");
    return 0;
  }
  if (go_fdesc(fr) != go_fdesc(fl)) {
    red_edit_refuse("NOT_ONSURF_DE");
    return 0;
  }
  const int code = go_ecode(e);
  if (code == 3) {
    red_edit_refuse("CRKFRNT_DE_EDGE");
    return 0;
  }
  // Only the low byte is compared here, so 258 is refused like 2, whereas the test for 3 above
  // takes the whole code.
  if ((code & 0xff) == 2) {
    red_edit_refuse("CRKEDGE_DE_EDGE");
    return 0;
  }
  // The ends are read first, since e cannot be asked for them once it is killed.
  Vertex *ends[2] = {nullptr, nullptr};
  red_g_ve(e, &ends[0], &ends[1]);
  int f_deleted = 0;
  if (red_d_genev(e, fr, &f_deleted) != 1)
    return 0;
  for (Vertex *v : ends) {
    if (gone(v))
      continue;
    // The split mark is looked up on the main side, so a vertex on the other crack side is
    // replaced by its mate.
    if (v->a_ptr && sas_vertex(TST_OTHR_CRKSIDE, go_arg(v->a_ptr), 0, 0, 0))
      if (auto *m = reinterpret_cast<Vertex *>(sas_vertex(GET_CRK_MATE, go_arg(v->a_ptr), 0, 0, 0)))
        v = m;
    if (!rg_is_split(v))
      continue;
    Edge *g0 = rg_split_edge(v, 0), *g1 = rg_split_edge(v, 1);
    // A mark naming the killed edge is stale and is cleared. Otherwise, if only the two marked
    // pieces are left at the vertex, nothing needs the split any more and they are squeezed into
    // one edge again.
    if (g0 == e || g1 == e) {
      sas_geo_vertex(CLR_SPLIT_GV, go_arg(v->a_ptr), 0, 0, 0);
      continue;
    }
    Edge *h0 = nullptr, *h1 = nullptr;
    if (red_i_homogvert(v, &h0, &h1) && ((h0 == g0 && h1 == g1) || (h0 == g1 && h1 == g0)))
      red_sqz_ge(g0);
  }
  go_refresh_box(fr);
  return 1;
}

// Joins the two faces at e in topology alone. Unlike red_d_ge it does not ask for a common
// surface, and it leaves the geometry of the remaining face to the caller.
int
red_merge_face_topology(Edge *e, Face *f)
{
  Face *f0 = nullptr, *f1 = nullptr;
  if (red_i_manife(e, &f0, &f1) == 1 && f0 && f1) {
    int f_deleted = 0;
    return red_d_genev(e, f, &f_deleted);
  }
  std::puts("red_mrg_gf: Non-manifold edge.");
  return 0;
}

int
red_d_nm_ge(Edge *e)
{
  if (!e || !e->eeu_ptr)
    return 0;
  if (e->eeu_ptr->upptr == LOOPUSE) {
    std::puts("Edge has loop uses. Kill faces first.");
    return 0;
  }
  // Pieces of a split wire are squeezed together before the edge is killed; if that fails, the
  // edge stays.
  if (!red_sqz_ge(e))
    return 0;
  return red_del_nm_e(e) ? 1 : 0;
}

int
red_d_gintf(Face *f)
{
  // Regions and boundary edges are read before the kill, as the face cannot supply them
  // afterwards.
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f, &r1, &r2);
  if (red_i_surfface(f, nullptr) != 1) {
    red_edit_refuse("NOT_WHOLE_SURFACE");
    return 0;
  }
  std::vector<Edge *> el = rg_loop_edges(f);
  if (red_d_genf(f, 0) != 1)
    return 0;
  int st = 1;
  // An interface that ended on a wall cut the wall in two. With the interface gone, such an edge
  // lies between two faces of one surface and is deleted as well. Earlier deletions can take later
  // edges of the list with them, hence the test at the top.
  for (Edge *e : el) {
    if (gone(e))
      continue;
    Face *fa = nullptr, *fb = nullptr;
    if (red_i_manife(e, &fa, &fb) == 1 && fa && fb && go_fdesc(fa) == go_fdesc(fb)) {
      st = red_d_ge(e);
      if (st != 1)
        return st;
    }
  }
  after_region_join(r1, r2);
  return st;
}

// Deletes a face and, if it is only part of its surface, every other face on the same descriptor.
// The faces are collected first and killed afterwards, so the descriptor iteration does not run
// over entities being removed.
int
red_d_gf(Face *f)
{
  if (!f)
    return 0;
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f, &r1, &r2);
  std::vector<Face *> list{f};
  if (red_i_surfface(f, nullptr) == 0) {
    tell("Deleting all faces using found geometric descriptor.");
    Fgeomdesc_attr *d = go_fdesc(f);
    char *first = red_g_b(FIRST, FACE);
    for (char *x = first; x;) {
      Face *g = reinterpret_cast<Face *>(x);
      // Each face may enter the list once only, since a second kill would meet a face that is
      // already gone.
      if (g != f && d && go_fdesc(g) == d && std::find(list.begin(), list.end(), g) == list.end())
        list.push_back(g);
      x = red_g_b(NEXT, FACE);
      if (x == first)
        break;
    }
  }
  // All faces are tested before the first is killed: each must have the same two regions, in the
  // same order, as f. One mismatch refuses the whole deletion with the model unchanged.
  for (Face *g : list) {
    Region *a = nullptr, *b = nullptr;
    red_g_rf(g, &a, &b);
    if (a != r1 || b != r2) {
      tell("Cannot delete found faces; regions are different.");
      return 0;
    }
  }
  for (Face *g : list)
    if (red_d_genf(g, 1) != 1)
      return 0;
  after_region_join(r1, r2);
  return 1;
}

// Merges the two faces at an edge. On one surface, deleting the edge is enough; otherwise the
// right face's squeeze operation works out corners and net for the joint surface. The right face
// survives and takes that geometry.
int
red_mrg_gf(Edge *e)
{
  Face *f0 = nullptr, *f1 = nullptr;
  if (red_i_manife(e, &f0, &f1) != 1 || !f0 || !f1) {
    std::puts("red_mrg_gf: Non-manifold edge, cannot merge faces.");
    return 0;
  }
  Vertex *va = nullptr, *vb = nullptr;
  red_g_ve(e, &va, &vb);
  if (go_fdesc(f0) == go_fdesc(f1)) {
    if (red_d_ge(e) == 0)
      return 0;
  } else {
    Face *right = nullptr, *left = nullptr;
    Loop *rl = nullptr, *ll = nullptr;
    // The sides are asked for from va with one orientation and, if that yields no right face, with
    // the other.
    red_g_fmanife(e, OUTSIDE, va, &right, &left, &rl, &ll);
    if (!right)
      red_g_fmanife(e, SAME, va, &right, &left, &rl, &ll);
    Fgeomdesc_attr *d = go_fdesc(right);
    Vertex *start = nullptr;
    Tplgy_pts vts{0, nullptr};
    Intrp_pts pts{0, 0, nullptr};
    // The joint geometry is computed while both faces and the edge still exist, because the
    // squeeze reads all three.
    const int sq =
        d && sas_fops(d)->squeeze_func
            ? sas_fops(d)->squeeze_func(rg_fatt(right), rg_fatt(left), e, &start, &vts, &pts)
            : 0;
    // The squeeze may have allocated either array. Every exit of this branch goes through here, so
    // both are freed on success and on failure.
    auto done = [&](int st) {
      if (vts.points)
        utl_free(vts.points);
      if (pts.points)
        utl_free(pts.points);
      return st;
    };
    if (sq != 1) {
      err_direct_error(ERR_INFORMATION, "RED", "FAIL_MRGGF",
                       "red_mrg_gf: could not merge geometry faces\n",
                       " geometry squeeze function returned FALSE.\n", nullptr, ERR_NO_PARAM);
      return done(0);
    }
    int f_deleted = 0;
    if (red_d_genev(e, right, &f_deleted) != 1)
      return done(0);
    if (red_set_gfdesc(right, start, rg_ftype(right), &vts, &pts) != 1)
      return done(0);
    done(1);
  }
  // With the edge gone, an end vertex may be left between just two edges; it is then removed and
  // those edges become one. The kill may already have taken the vertex, so that is tested first.
  Edge *h0 = nullptr, *h1 = nullptr;
  if (!gone(va) && red_i_homogvert(va, &h0, &h1) && red_d_gve(va) != 1)
    return 0;
  if (!gone(vb) && red_i_homogvert(vb, &h0, &h1))
    return red_d_gve(vb);
  return 1;
}

// Kills this one face only: other faces on its descriptor stay, and no region box is renewed, in
// contrast to red_d_gf.
int
red_del_face(Face *f)
{
  return red_d_genf(f, 1);
}
