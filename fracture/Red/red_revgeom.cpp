// Orientation and geometry reversal, copy and re-subdivision across the five levels. Geometry
// is reached through the descriptors of the faces and edges and changed only through their
// operation tables and the geometry requests.

#include "Red/red_orient.h"

#include "Red/red_adj.h"
#include "Red/red_hedit.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_sgquery.h"
#include "Spl/spl_defs.h"
#include "Utl/utl_mm.h"
#include "Utl/utl_state.h"

#include <algorithm>
#include <cfloat>
#include <vector>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// The level record below a generic record (every generic record ends its common part with
// `data`, at a kind-dependent place).
bool
has_data(const Face *f)
{
  return f && f->a_ptr && reinterpret_cast<const Face_attrib *>(f->a_ptr)->data;
}
bool
has_data(const Edge *e)
{
  return e && e->a_ptr && reinterpret_cast<const Edge_attrib *>(e->a_ptr)->data;
}

// The child on the next level down of an entity of the given level (GEO 0 to SDV 3).
Face *
child(Face *f, int level)
{
  // A record without level data has no link downwards, so the level handler is not asked and the
  // walk down ends here.
  if (!has_data(f))
    return nullptr;
  static const Sas_handler h[4] = {sas_geo_face, sas_sdm_face, sas_srg_face, sas_sdv_face};
  static const Sas_message m[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  return level >= 0 && level < 4
             ? reinterpret_cast<Face *>(h[level](m[level], a(f->a_ptr), 0, 0, 0))
             : nullptr;
}
Edge *
child(Edge *e, int level)
{
  if (!has_data(e))
    return nullptr;
  static const Sas_handler h[4] = {sas_geo_edge, sas_sdm_edge, sas_srg_edge, sas_sdv_edge};
  static const Sas_message m[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  return level >= 0 && level < 4
             ? reinterpret_cast<Edge *>(h[level](m[level], a(e->a_ptr), 0, 0, 0))
             : nullptr;
}

// Model kinds are numbered one above the levels: GEO, level 0, selects GEO_MODEL.
void
make_current(int level)
{
  red_setmodel(static_cast<M_sub_type>(level + 1));
}

// Runs f on the GEO entity and on its child on each level down, each level current first.
template <class D, class F>
bool
down_the_levels(D *d, F f)
{
  bool ok = true;
  for (int level = GEO; d; level++) {
    make_current(level);
    // f(d) stands left of && so that a failure on one level still lets the levels below be worked
    // on; the failure stays recorded in ok.
    ok = f(d) && ok;
    // MSH has no child to ask for. The walk leaves the last level it reached current, so a caller
    // that goes on with GEO queries must select GEO again.
    if (level == MSH)
      break;
    d = child(d, level);
  }
  return ok;
}

Egeomdesc_attr *
geo_of_edge(const Edge *e)
{
  return e && e->a_ptr
             ? reinterpret_cast<Egeomdesc_attr *>(sas_edge(GET_E_GEOMDESC, a(e->a_ptr), 0, 0, 0))
             : nullptr;
}

Fgeomdesc_attr *
geo_of_face(const Face *f)
{
  return f && f->a_ptr
             ? reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, a(f->a_ptr), 0, 0, 0))
             : nullptr;
}

// A null vertex, or one without a record, gives the origin rather than an error.
GeoPoint
xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  if (v && v->a_ptr)
    sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
  return p;
}

// The surface parameters of a vertex use; a use without its own record gets one.
GeoSurfPar
uv_of(Vertexuse *vu)
{
  if (!vu->a_ptr)
    vu->a_ptr = sas_vertexuse(INSTANCE, a(vu), 0, 0, 0);
  GeoSurfPar p{0, 0};
  sas_vertexuse(GET_UV, a(vu->a_ptr), a(&p), 0, 0);
  return p;
}

// Climbs from a vertex use to its face use, directly through the loop use of a vertex loop or by
// way of an edge use. Uses on a wire edge or alone in a shell belong to no face and give null.
Faceuse *
face_use_of(const Vertexuse *vu)
{
  if (vu->upptr == LOOPUSE)
    return vu->up.vulu_ptr ? vu->up.vulu_ptr->lufu_ptr : nullptr;
  if (vu->upptr == EDGEUSE && vu->up.vueu_ptr && vu->up.vueu_ptr->upptr == LOOPUSE)
    return vu->up.vueu_ptr->up.eulu_ptr->lufu_ptr;
  return nullptr;
}

// The SRG edge that carries the subdivision of a GEO edge: the crack main side or the first of
// its branch ring stands for the pair or ring.
Edge *
srg_edge_of(Edge *geo)
{
  Edge *srg = child(child(geo, GEO), SDM);
  if (!srg)
    return nullptr;
  if (sas_EdgeHasMate(srg) && sas_GetDSedge(srg) != sMain)
    return sas_GetMateEdge(srg);
  if (sas_EdgeHasBranchMate(srg))
    return sas_GetFirstBranchEdge(srg);
  return srg;
}

} // namespace

// red_reverse_eu answers 1 in every case, so the result of the walk carries no news and is
// dropped. A null edge changes neither the model nor the current level.
int
red_reverse_eu_on_ge(Edge *edge)
{
  down_the_levels(edge, [](Edge *e) { return red_reverse_eu(e) == 1; });
  return 1;
}

int
red_reverse_fu_on_gf(Face *face)
{
  down_the_levels(face, [](Face *f) { return red_reverse_fu(f) == 1; });
  return 1;
}

void
red_GetUVCoords_VonF(Vertex *vt, Face *face, Map_pnt *map_line)
{
  const GeoPoint p = xyz(vt);
  map_line->x = p.x;
  map_line->y = p.y;
  map_line->z = p.z;
  Vertexuse *vu0 = vt ? vt->vvu_ptr : nullptr, *vu = vu0;
  if (!vu)
    return;
  // The first use found in the face wins. A vertex on a closed surface's seam can have several
  // uses there with different u, and which one is reported then depends on ring order.
  do {
    const Faceuse *fu = face_use_of(vu);
    if (fu && fu->fuf_ptr == face) {
      const GeoSurfPar uv = uv_of(vu);
      map_line->u = uv.u;
      map_line->v = uv.v;
      return;
    }
    vu = vu->vu_next;
  } while (vu && vu != vu0);
}

int
red_SubdivGeoEdge(Edge *edge)
{
  // The caller's level is pushed here and popped on the single way out, so no early return may be
  // added between the two.
  redPushModel();
  red_setmodel(SRG_MODEL);
  Edge *srg = srg_edge_of(edge);
  Egeomdesc_attr *desc = geo_of_edge(srg);
  int result = 0;
  // geo_of_edge gives null for a null edge or one without a record, so testing desc also covers
  // the use of srg->a_ptr below.
  if (desc && desc->geo_func && desc->geo_func->minsubdv_func) {
    int n_seg = 1;
    desc->geo_func->minsubdv_func(reinterpret_cast<Edge_attrib *>(srg->a_ptr), &n_seg);
    const int cap = utl_state(GET_NUM_SEGS, 0, 0);
    // With a minimum of 12 segments and a program setting of 8, the edge gets 8.
    n_seg = std::min(n_seg, cap);
    float ratio = 1.0f;
    result = red_sdv_ve(srg, n_seg, &ratio, 1);
  }
  redPopModel();
  return result;
}

// Gathers the edges at v before subdividing any of them. A vertex without edges is a success;
// after a failure the edges already handled keep their new subdivision.
int
red_SubdivEdgesOnTip(Vertex *v)
{
  red_setmodel(GEO_MODEL);
  int n = 0;
  red_g_nev(v, &n);
  if (n <= 0)
    return 1;
  std::vector<Edge *> edges(static_cast<size_t>(n));
  red_g_evlist(v, edges.data(), n);
  for (Edge *e : edges)
    if (!red_SubdivGeoEdge(e))
      return 0;
  return 1;
}

int
red_rev_edge_geom(Edge *edge)
{
  // The geometry type comes back as a number carried in a pointer, hence the cast of BSPL_EDGE. An
  // edge of another type needs no work and counts as success.
  if (!edge || !edge->a_ptr ||
      sas_edge(GET_E_GEOTYPE, a(edge->a_ptr), 0, 0, 0) != reinterpret_cast<char *>(BSPL_EDGE))
    return 1;
  Egeomdesc_attr *desc = geo_of_edge(edge);
  const Spl_crv *crv = desc ? reinterpret_cast<const Spl_crv *>(desc->data) : nullptr;
  if (!crv || crv->n < 3)
    return 1;
  GeoPoint c2 = crv->coords[2], c3 = crv->coords[3];
  GeoPointPar t2 = 0, t3 = 0;
  // The sign tells which way the stored curve runs in the edge's own parameter: t2 = 0.2 and t3 =
  // 0.4 give -0.2. If either point cannot be placed, 0 results and the edge is kept as it is.
  const float old_dir =
      segClstParToPt(edge, &c2, &t2) && segClstParToPt(edge, &c3, &t3) ? t2 - t3 : 0.0f;

  Vertex *p = nullptr, *q = nullptr;
  red_g_ve(edge, &p, &q);
  sas_geo_vertex(CLR_SPLIT_GV, a(p->a_ptr), 0, 0, 0);
  sas_geo_vertex(CLR_SPLIT_GV, a(q->a_ptr), 0, 0, 0);
  Face *f = nullptr;
  Loop *l = nullptr;
  red_g_fe(edge, p, LAST, &f, &l);
  Fgeomdesc_attr *fdesc = geo_of_face(f);
  if (!fdesc || !fdesc->geo_func || !fdesc->geo_func->edgedesc_func)
    return 1;
  // The ends go in as p, then q, in the order red_g_ve gave them, with the parameters they have on
  // the last face; the surface then supplies fresh points between them.
  Map_pnt ends[2] = {};
  red_GetUVCoords_VonF(p, f, &ends[0]);
  red_GetUVCoords_VonF(q, f, &ends[1]);
  Geo_type type = FREE_GEOT;
  Intrp_pts fresh{0, 0, nullptr};
  fdesc->geo_func->edgedesc_func(fdesc, ends, &type, &fresh);
  float new_dir = 0.0f;
  // The first two fresh points are measured against the old curve, which is still in place.
  // Without points new_dir stays 0 and nothing is replaced.
  if (fresh.points) {
    GeoPoint f0{fresh.points[0], fresh.points[1], fresh.points[2]};
    GeoPoint f1{fresh.points[3], fresh.points[4], fresh.points[5]};
    GeoPointPar s0 = 0, s1 = 0;
    if (segClstParToPt(edge, &f0, &s0) && segClstParToPt(edge, &f1, &s1))
      new_dir = s0 - s1;
  }
  // Opposite signs make the product negative: -0.2 and 0.3 give -0.06, so the curve is replaced. A
  // zero on either side means the direction is unknown and blocks it.
  if (old_dir * new_dir < 0 && edge->eeu_ptr && edge->eeu_ptr->orientation == SAME) {
    sas_edge(SET_E_GEOTYPE, a(edge->a_ptr), type, a(&fresh), 0);
    // SDM and SRG receive the geometry from the GEO edge after it was set, so the order of these
    // requests matters.
    Edge *sdm = child(edge, GEO);
    Edge *srg = child(sdm, SDM);
    if (sdm)
      sas_edge(CPY_E_GEOTYPE, a(sdm->a_ptr), a(edge->a_ptr), 0, 0);
    if (srg)
      sas_edge(CPY_E_GEOTYPE, a(srg->a_ptr), a(edge->a_ptr), 0, 0);
  }
  // The points were handed over by edgedesc_func and are freed here whether or not the edge took
  // them.
  if (fresh.points)
    utl_free(fresh.points);
  return 1;
}

// Geometry is copied to three levels, but a reversal runs down all five and moves the current
// level. edge must have a record, since it is read without a test.
int
red_CopyEdgeGeometry(Edge *edge, int reverse, Edge *new_edge)
{
  Edge *sdm = child(new_edge, GEO);
  Edge *srg = child(sdm, SDM);
  for (Edge *target : {new_edge, sdm, srg})
    if (target && target->a_ptr)
      sas_edge(CPY_E_GEOTYPE, a(target->a_ptr), a(edge->a_ptr), 0, 0);
  if (reverse)
    red_reverse_eu_on_ge(new_edge);
  return 1;
}

int
red_reset_uvcoords(Face *face, Fgeomdesc_attr *fdesc, float *tol)
{
  if (!face || !face->ffu_ptr || !fdesc || !fdesc->geo_func || !fdesc->geo_func->proxmty_func)
    return 0;
  float box[4] = {0, 0, 0, 0};
  // The box is read once, before any pair is rewritten, so the seam tests below compare against
  // the same bounds throughout.
  sas_face(GET_FACE_BOX, a(face->a_ptr), a(box), 0, 0);
  const float u_min = box[0], u_max = box[1];
  int all_found = 1;
  Loopuse *lu0 = face->ffu_ptr->fulu_ptr, *lu = lu0;
  if (!lu)
    return 1;
  do {
    if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr) {
      int n = 0;
      red_g_neulu(lu, &n);
      Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
      do {
        Vertexuse *vu = eu->euvu_ptr;
        // The previous edge use ends at this corner, so its mate starts there. That mate's vertex
        // use is the same corner seen from the other side of the face and must carry the same
        // parameters.
        Vertexuse *vus = eu->bck.lueu_ccw->eueu_mate_ptr->euvu_ptr;
        const GeoSurfPar prev = uv_of(vu);
        GeoSurfPar next = prev;
        bool found = true;
        // In a loop of four or more edge uses, a corner exactly on one u bound moves to the other
        // and keeps v: in a box with u from 0 to 1, (0, 0.3) becomes (1, 0.3). A position search
        // could not tell the two ends of a closed surface apart. Other corners are searched for by
        // position.
        if (n >= 4 && prev.u == u_min) {
          next = {u_max, prev.v};
        } else if (n >= 4 && prev.u == u_max) {
          next = {u_min, prev.v};
        } else {
          const GeoPoint p = xyz(vu->vuv_ptr);
          Map_pnt mp{};
          mp.face = face;
          mp.c_tol = *tol;
          mp.x = p.x;
          mp.y = p.y;
          mp.z = p.z;
          // The old pair goes in with the position, and proxmty_func leaves its answer in the same
          // two fields.
          mp.u = prev.u;
          mp.v = prev.v;
          // A pair the surface cannot give is kept rather than replaced by a made-up one.
          found = fdesc->geo_func->proxmty_func(fdesc, &mp) != 0;
          if (found)
            next = {mp.u, mp.v};
          else
            all_found = 0;
        }
        if (found) {
          // uv_of above has already given vu a record if it lacked one, so vu->a_ptr can be used
          // here. The copy request below takes the vertex uses themselves, not their records.
          sas_vertexuse(SET_UV, a(vu->a_ptr), a(&next), 0, 0);
          if (vus && vus != vu)
            sas_vertexuse(CPY_VU_ATTR, a(vus), a(vu), 0, 0);
        }
        eu = eu->fwd.lueu_cw;
      } while (eu && eu != eu0);
    }
    lu = lu->fulu_next;
  } while (lu && lu != lu0);
  return all_found;
}

int
red_reset_hier_uvcoords(Face *face)
{
  red_setmodel(GEO_MODEL);
  Fgeomdesc_attr *fdesc = geo_of_face(face);
  if (!fdesc)
    return 0;
  int n = 0;
  red_g_nef(face, &n);
  std::vector<Edge *> edges(static_cast<size_t>(std::max(n, 0)));
  if (n > 0)
    red_g_eflist(face, edges.data(), n);
  float shortest = FLT_MAX;
  for (Edge *e : edges) {
    Egeomdesc_attr *d = geo_of_edge(e);
    if (d && d->geo_func && d->geo_func->len_func)
      shortest =
          std::min(shortest, d->geo_func->len_func(reinterpret_cast<Edge_attrib *>(e->a_ptr)));
  }
  // A shortest edge of 2.0 gives a tolerance of 0.02. When no edge can report a length, the
  // tolerance is 0.
  float tol = shortest == FLT_MAX ? 0.0f : 0.01f * shortest;
  // The GEO face's surface serves all levels, and a failure on one level does not keep the others
  // from being reset.
  const bool ok =
      down_the_levels(face, [&](Face *f) { return red_reset_uvcoords(f, fdesc, &tol) == 1; });
  red_setmodel(GEO_MODEL);
  return ok ? 1 : 0;
}

int
red_rev_geoface(Face *ft)
{
  red_setmodel(GEO_MODEL);
  Fgeomdesc_attr *fdesc = geo_of_face(ft);
  // The sharing is tested first, so that a face that cannot be reversed keeps its refinement.
  const bool crack = fdesc && fdesc->ref_cnt == 10 && sas_FaceHasMate(ft);
  if (!fdesc || !fdesc->geo_func || !fdesc->geo_func->reverse_func ||
      (fdesc->ref_cnt != 5 && !crack))
    return 0;

  Region *r0 = nullptr, *r1 = nullptr;
  red_g_rf(ft, &r0, &r1);
  int ok = red_d_locsdmregion(ft, r0);
  red_setmodel(GEO_MODEL);
  // A face with the same region on both sides has that region cleared only once.
  if (r1 != r0) {
    ok = red_d_locsdmregion(ft, r1) && ok;
    red_setmodel(GEO_MODEL);
  }
  ok = red_d_sdmarea(ft) == 1 && ok;
  red_setmodel(GEO_MODEL);
  Loop *l = nullptr;
  red_g_lf(ft, FIRST, &l);
  int n = 0;
  red_g_nel(l, &n);
  // The loop's edges are listed completely before any is squeezed, so the NEXT walk does not run
  // while the refinement is being taken away.
  std::vector<Edge *> edges;
  Edge *e = nullptr;
  for (int i = 0; i < n; i++) {
    red_g_el(l, i == 0 ? FIRST : NEXT, &e);
    edges.push_back(e);
  }
  for (Edge *edge : edges) {
    ok = red_sqz_hge(edge) && ok;
    red_setmodel(GEO_MODEL);
  }

  // One call reverses the surface for every face that shares the descriptor. It runs even if a
  // step above failed, so from here on a result of 0 can go with a reversed surface.
  fdesc->geo_func->reverse_func(fdesc);
  if (!crack) {
    // Stored parameters still refer to the surface before reversal, so they are reset first; the
    // face uses are flipped afterwards. This path ends on the level the flip reached last, while
    // the crack path ends on GEO.
    ok = red_reset_hier_uvcoords(ft) && ok;
    red_reverse_fu_on_gf(ft);
  } else {
    // Both crack faces lie on the one reversed surface, so both need new parameters, main side
    // first. Their face uses are not flipped.
    Face *main_f = sas_GetDSface(ft) == sMain ? ft : sas_GetMateFace(ft);
    Face *other_f = main_f == ft ? sas_GetMateFace(ft) : ft;
    ok = red_reset_hier_uvcoords(main_f) && ok;
    ok = red_reset_hier_uvcoords(other_f) && ok;
  }
  return ok ? 1 : 0;
}

// A failure does not stop the remaining faces. A null or empty collection gives 1.
int
red_rev_face(gblFaceCollection *face_col)
{
  int ok = 1;
  for (int i = 0; face_col && i < face_col->num_faces; i++)
    if (!red_rev_geoface(face_col->face_data[i].face))
      ok = 0;
  return ok;
}

int
red_rev_edge(Edge *edge)
{
  red_setmodel(GEO_MODEL);
  // red_sqz_ge gets the address of edge and may put another edge there, so everything after it
  // must use the updated pointer.
  if (!red_sqz_ge(&edge) || !red_sqz_hge(edge))
    return 0;
  Egeomdesc_attr *desc = geo_of_edge(edge);
  if (!desc || !desc->geo_func || !desc->geo_func->reverse_func)
    return 0;
  desc->geo_func->reverse_func(desc);
  red_setmodel(GEO_MODEL);
  return red_SubdivGeoEdge(edge);
}

int
red_sup_HierSetOutsideFU(M_sub_type level)
{
  red_setmodel(level);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Region *outside = m ? m->mr_ptr : nullptr;
  Shell *s0 = outside ? outside->rs_ptr : nullptr, *s = s0;
  if (!s)
    return 1;
  do {
    if (s->downptr == FACEUSE && s->dwn.sfu_ptr) {
      Faceuse *fu0 = s->dwn.sfu_ptr, *fu = fu0;
      do {
        // Face uses already marked OUTSIDE or INSIDE are left alone, which makes a second run
        // harmless. A use that is changed must have a mate.
        if (fu->orientation == SAME || fu->orientation == OPPOSITE) {
          fu->orientation = OUTSIDE;
          fu->fufu_mate_ptr->orientation = INSIDE;
        }
        fu = fu->sfu_next;
      } while (fu && fu != fu0);
    }
    s = s->rs_next;
  } while (s && s != s0);
  return 1;
}

int
red_sup_SetOutsideFU(void)
{
  red_setmodel(GEO_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Region *outside = m ? m->mr_ptr : nullptr;
  Shell *s0 = outside ? outside->rs_ptr : nullptr, *s = s0;
  if (s) {
    do {
      if (s->downptr == FACEUSE && s->dwn.sfu_ptr) {
        Faceuse *fu0 = s->dwn.sfu_ptr, *fu = fu0;
        do {
          if (fu->orientation == OPPOSITE) {
            red_rev_geoface(fu->fuf_ptr);
            // red_rev_geoface can leave a lower level current, and the walk goes on over GEO face
            // uses.
            red_setmodel(GEO_MODEL);
          }
          // A plain face that was reversed has turned from OPPOSITE to SAME, while a refused one
          // or a crack face is still OPPOSITE. Testing for both values marks them all.
          if (fu->orientation == SAME || fu->orientation == OPPOSITE) {
            fu->orientation = OUTSIDE;
            fu->fufu_mate_ptr->orientation = INSIDE;
          }
          fu = fu->sfu_next;
        } while (fu && fu != fu0);
      }
      s = s->rs_next;
    } while (s && s != s0);
  }
  // The lower levels follow once the GEO surfaces are settled, because each reversal above also
  // flips face uses down there.
  for (M_sub_type level : {SDM_MODEL, SRG_MODEL, SDV_MODEL, MSH_MODEL})
    red_sup_HierSetOutsideFU(level);
  return 1;
}

// The plain mean of the corner positions, not weighted by area: (0,0,0), (2,0,0), (2,2,0) and
// (0,2,0) give (1,1,0). Without vertices *centroid is left as it was.
void
red_sup_face_centroid(Face *face, GeoPoint *centroid)
{
  int n = 0;
  red_g_nvf(face, &n);
  if (n <= 0)
    return;
  std::vector<Vertex *> v(static_cast<size_t>(n));
  red_g_vflist(face, v.data(), n);
  GeoPoint sum{0, 0, 0};
  for (Vertex *x : v) {
    const GeoPoint p = xyz(x);
    sum.x += p.x;
    sum.y += p.y;
    sum.z += p.z;
  }
  const float count = static_cast<float>(n);
  *centroid = {sum.x / count, sum.y / count, sum.z / count};
}

int
red_reparm_spl(Edge *e, int npts)
{
  float lo = 0, hi = 1;
  segEdgeParBox(e, &lo, &hi);
  constexpr int kSamples = 1000;
  std::vector<GeoPoint> samples(kSamples);
  for (int i = 0; i < kSamples; i++) {
    // Samples are even in the parameter, not in length, with both ends included; the arc length is
    // then summed from the chords between them.
    GeoPointPar t = lo + (hi - lo) * static_cast<float>(i) / (kSamples - 1);
    segPtAtPar(e, &t, &samples[static_cast<size_t>(i)]);
  }
  float length = 0;
  for (int i = 1; i < kSamples; i++)
    length += GeoDist(&samples[static_cast<size_t>(i - 1)], &samples[static_cast<size_t>(i)]);

  // The factor drops in steps, so the count is not monotonic: 9 gives 45 points, 10 gives 30, 49
  // gives 147, and 50 or more gives 100.
  const int n_pts = npts <= 9 ? 5 * npts : npts <= 49 ? 3 * npts : 100;
  // Written as a negation so that a length that is not a number is refused along with zero.
  if (n_pts < 2 || !(length > 0))
    return 0;
  float *buf = static_cast<float *>(utl_calloc(3 * static_cast<size_t>(n_pts) + 3, sizeof(float)));
  if (!buf)
    return 0;
  auto put = [&](int k, const GeoPoint &p) {
    buf[3 * k] = p.x;
    buf[3 * k + 1] = p.y;
    buf[3 * k + 2] = p.z;
  };
  // n_pts points bound n_pts - 1 intervals: a length of 8 with 5 points gives a step of 2.
  const float step = length / static_cast<float>(n_pts - 1);
  int stored = 0;
  put(stored++, samples[0]);
  float walked = 0, target = step;
  for (int i = 1; i < kSamples && stored < n_pts; i++) {
    walked += GeoDist(&samples[static_cast<size_t>(i - 1)], &samples[static_cast<size_t>(i)]);
    // The first sample at or past the target is taken as it stands, without interpolation. The
    // target advances by whole steps from the start, so the small overshoots do not add up.
    if (walked >= target) {
      put(stored++, samples[static_cast<size_t>(i)]);
      target += step;
    }
  }
  // The far end closes the list when the walk fell short of it by rounding.
  if (stored < n_pts)
    put(stored++, samples[kSamples - 1]);
  // The record counts intervals, one fewer than the points stored.
  Intrp_pts pts{stored - 1, 0, buf};
  // Only this edge is given the new curve, as a B-spline whatever it was before; its copies on the
  // lower levels are not written here.
  sas_edge(SET_E_GEOTYPE, a(e->a_ptr), BSPL_EDGE, a(&pts), 0);
  utl_free(buf);
  return 1;
}
