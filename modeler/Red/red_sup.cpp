// The modeler's support operations: region boxes, the face sector between two edges, outside
// face uses, arc-length re-parameterisation, and edge and face reversal with the surface
// parameters of the vertex uses.

#include "Red/red_sup.h"

#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_flip.h"
#include "Red/red_inq.h"
#include "Red/red_int.h"
#include "Red/red_query_int.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"
#include "Spl/spl_defs.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The use of v on f: on an edge use of a loop use of f, or a vertex loop of f.
Vertexuse *
use_on_face(Vertex *v, Face *f)
{
  return rq_each_vu(v, [&](Vertexuse *vu) { return rq_vu_face(vu) == f; });
}

// Every face use of every shell of the model's first region.
template <class Fn>
void
each_outer_fu(Fn fn)
{
  Model *m = red_st.curr_model;
  Region *r = m ? m->mr_ptr : nullptr;
  // The uses are gathered before fn sees the first one, because fn may reverse faces and rewrite
  // orientations while the lists are still being walked.
  std::vector<Faceuse *> uses;
  rq_each_shell(r, [&](Shell *s) {
    rq_each_fu(s, [&](Faceuse *fu) {
      uses.push_back(fu);
      return false;
    });
    return false;
  });
  for (Faceuse *fu : uses)
    fn(fu);
}

// Orientations are read as each use comes up, not beforehand. When both uses of a face lie in the
// first region, the first one visited becomes OUTSIDE and its mate INSIDE, so the mate is neither
// SAME nor OPPOSITE at its own turn and is left alone.
int
set_outside(bool reverse_opposite)
{
  each_outer_fu([&](Faceuse *fu) {
    if (fu->orientation == OPPOSITE && reverse_opposite)
      red_rev_geoface(fu->fuf_ptr);
    if (fu->orientation != SAME && fu->orientation != OPPOSITE)
      return;
    fu->orientation = OUTSIDE;
    if (fu->fufu_mate_ptr)
      fu->fufu_mate_ptr->orientation = INSIDE;
  });
  return 1;
}

// Other faces of the model on the descriptor of f, its crack mate aside.
bool
descriptor_shared(Face *f)
{
  Fgeomdesc_attr *d = rq_fdesc(f);
  Model *m = red_st.curr_model;
  if (!d || !m || !m->mf_ptr)
    return false;
  Face *mate = sas_FaceIsPartOfCrk(f) ? sas_GetMateFace(f) : nullptr;
  return rq_walk(
             m->mf_ptr, [](Face *x) { return x->f_next; },
             [&](Face *x) { return x != f && x != mate && rq_fdesc(x) == d; }) != nullptr;
}

// Expects the surface to be reversed already, since corners are projected onto it as it now
// stands. Only the face's first use is walked; the uses across its edges are handled corner by
// corner.
void
reset_face_uv(Face *f)
{
  float box[4];
  rq_face_box(f, box);
  Faceuse *fu = f ? f->ffu_ptr : nullptr;
  rq_each_lu(fu, [&](Loopuse *lu) {
    int n_eu = 0;
    rq_each_eu(lu, [&](Edgeuse *) {
      n_eu++;
      return false;
    });
    rq_each_eu(lu, [&](Edgeuse *eu) {
      Vertexuse *vu = eu->euvu_ptr;
      if (!vu || !vu->a_ptr)
        return false;
      GeoSurfPar uv = rq_uv(vu);
      // Swaps the two u limits and keeps v: with u from 0 to 1, (0, 0.3) becomes (1, 0.3). The
      // comparison is exact, so a corner just off a limit, like every corner of a triangle, is
      // projected instead.
      if (n_eu >= 4 && uv.u == box[0]) {
        uv.u = box[1];
      } else if (n_eu >= 4 && uv.u == box[1]) {
        uv.u = box[0];
      } else {
        GeoPoint p = rq_xyz(vu->vuv_ptr);
        float tol = 0.0f;
        GeoGetTolerance(&tol);
        GeoSurfPar par{0, 0};
        if (sgClstParToPt(f, &p, &par, &tol) == sgTrue) {
          uv = par;
        } else {
          puts("red_reset_uvcoords:  No parametric coordinates.");
          uv = GeoSurfPar{box[0], 1.0f};
        }
      }
      sas_vertexuse(SET_UV, rq_arg(vu->a_ptr), rq_arg(&uv), 0, 0);
      // The other side of the edge: the use that the mate of the previous edge use starts with.
      Edgeuse *prev = eu->bck.lueu_ccw;
      Vertexuse *other = prev && prev->eueu_mate_ptr ? prev->eueu_mate_ptr->euvu_ptr : nullptr;
      if (other && other != vu)
        sas_vertexuse(CPY_VU_ATTR, rq_arg(other), rq_arg(vu), 0, 0);
      return false;
    });
    return false;
  });
}

} // namespace

void
red_set_regbndbox(void)
{
  Model *m = red_st.curr_model;
  if (!m || !m->mr_ptr)
    return;
  Region *first = m->mr_ptr;
  rq_walk(
      first, [](Region *x) { return x->mr_next; },
      [&](Region *r) {
        if (r != first && r->a_ptr) {
          float box[6] = {0, 0, 0, 0, 0, 0};
          red_chk_bndbox(r, box);
          sas_region(SET_REGION_BOX, rq_arg(r->a_ptr), rq_arg(box), 0, 0);
        }
        return false;
      });
}

Edgeuse *
red_sup_sectorstart(Edge *e1, Vertex *v, Orient side)
{
  int n_eu = 0;
  red_g_neue(e1, &n_eu);
  Edgeuse *x = nullptr;
  red_g_eue(e1, FIRST, &x);
  for (int i = 0; i < n_eu && x; i++) {
    Faceuse *fu = rq_eu_fu(x);
    if (fu && fu->orientation == side && rq_eu_tail(x) == v)
      return x;
    red_g_eue(e1, NEXT, &x);
  }
  return nullptr;
}

// Turns about the common vertex: the edge use before the current one in its loop ends there, and
// its radial partner leads onto the next face. At a cube corner with edges e1, x and e2, the count
// is 1 if e2 comes straight before e1 in the starting loop, and 2 if x does. The outputs are
// written only on success.
int
red_i_manifsector(Edge *e1, Edge *e2, Orient side, Vertex **v, int *n, Edgeuse **eu)
{
  Vertex *a1 = nullptr, *b1 = nullptr, *a2 = nullptr, *b2 = nullptr;
  red_g_ve(e1, &a1, &b1);
  red_g_ve(e2, &a2, &b2);
  if ((a1 == a2 && b1 == b2) || (a1 == b2 && b1 == a2)) {
    printf("\n\n\tEDGES OVERLAP in red_i_manifsector.\n");
    return 0;
  }
  Vertex *common = (a1 == a2 || a1 == b2) ? a1 : (b1 == a2 || b1 == b2) ? b1 : nullptr;
  if (!common)
    return 0;
  Edgeuse *cur = red_sup_sectorstart(e1, common, side);
  if (!cur)
    return 0;
  int count = 1;
  for (long k = 0; k < kRqWalkMax; k++) {
    Edgeuse *prev = rq_eu_lu(cur) ? cur->bck.lueu_ccw : nullptr;
    if (!prev || !prev->eueu_radial_ptr)
      return 0;
    Edge *pe = prev->eue_ptr;
    // Tested before the manifold check, so e2 itself may be non-manifold; only the edges crossed
    // on the way to it must pass.
    if (pe == e2) {
      *v = common;
      *n = count;
      *eu = prev->eueu_radial_ptr;
      return 1;
    }
    if (!red_i_manife(pe, nullptr, nullptr))
      return 0;
    cur = prev->eueu_radial_ptr;
    // A full turn back to e1 without meeting e2; kRqWalkMax ends a walk that never returns here.
    if (cur->eue_ptr == e1)
      return 0;
    count++;
  }
  return 0;
}

int
red_sup_SetOutsideFU(void)
{
  return set_outside(true);
}

int
red_sup_HierSetOutsideFU(void)
{
  return set_outside(false);
}

// Samples the curve finely, adds up the chords and keeps a point whenever the sum reaches the next
// multiple of step. With length 8 and n = 5, step is 2 and the targets are 2, 4, 6 and 8. n below
// 2 is refused because step divides by n - 1.
int
red_reparm_spl(Edge *e, int n)
{
  if (!e || !e->a_ptr || n < 2)
    return 0;
  const float length = segLength(e);
  float s0 = 0.0f, s1 = 0.0f;
  if (!segEdgeParBox(e, &s0, &s1))
    return 0;
  const float step = length / static_cast<float>(n - 1);
  std::vector<GeoPoint> pts;
  pts.reserve(static_cast<size_t>(n) + 1);
  GeoPointPar t = 0.0f;
  GeoPoint prev;
  segPtAtPar(e, &t, &prev);
  pts.push_back(prev);
  float run = 0.0f, target = step;
  for (int i = 1; i < 1000 && static_cast<int>(pts.size()) < n; i++) {
    t = s0 + s1 * static_cast<float>(i) / 999.0f;
    GeoPoint p;
    segPtAtPar(e, &t, &p);
    run += GeoDist(&prev, &p);
    prev = p;
    if (run >= target) {
      pts.push_back(p);
      target += step;
    }
  }
  // The chord sum can fall just short of the full length, so the last target may or may not have
  // been met. This point is added either way; if n points are already there, it is the extra one
  // that the reserve allows for and the copy below leaves out.
  t = s1;
  GeoPoint end;
  segPtAtPar(e, &t, &end);
  pts.push_back(end);
  std::vector<float> xyz;
  xyz.reserve(3 * static_cast<size_t>(n));
  for (int i = 0; i < n; i++)
    xyz.insert(xyz.end(), {pts[static_cast<size_t>(i)].x, pts[static_cast<size_t>(i)].y,
                           pts[static_cast<size_t>(i)].z});
  // The first member is the index of the last point, not the number of points: 5 points give 4.
  Intrp_pts ip{n - 1, 0, xyz.data()};
  sas_edge(SET_E_GEOTYPE, rq_arg(e->a_ptr), BSPL_EDGE, rq_arg(&ip), 0);
  return 1;
}

int
red_reverse_eu_on_ge(Edge *edge)
{
  red_reverse_eu(edge);
  return 1;
}

int
red_reverse_fu_on_gf(Face *face)
{
  red_reverse_fu(face);
  return 1;
}

int
red_CopyEdgeGeometry(Edge *e, int reverse, Edge *new_e)
{
  if (!e || !new_e || !e->a_ptr || !new_e->a_ptr)
    return 0;
  sas_edge(CPY_E_GEOTYPE, rq_arg(new_e->a_ptr), rq_arg(e->a_ptr), 0, 0);
  if (reverse)
    red_reverse_eu(new_e);
  return 1;
}

// When v has no use on f, m keeps the u and v it came with, so a caller that reads them must set
// them first.
void
red_GetUVCoords_VonF(Vertex *v, Face *f, Map_pnt *m)
{
  Vertexuse *vu = use_on_face(v, f);
  if (!vu || !m)
    return;
  const GeoSurfPar uv = rq_uv(vu);
  m->u = uv.u;
  m->v = uv.v;
}

void
red_reset_uvcoords(Face *f)
{
  reset_face_uv(f);
}

void
red_reset_hier_uvcoords(Face *f)
{
  reset_face_uv(f);
}

// The order matters: the refusal precedes any change, the surface is turned next, and the (u, v)
// follow because some of them are found by projection onto the turned surface.
int
red_rev_geoface(Face *f)
{
  Fgeomdesc_attr *d = rq_fdesc(f);
  if (!d || descriptor_shared(f))
    return 0;
  if (sas_fops(d)->reverse_func)
    sas_fops(d)->reverse_func(d);
  // The crack mate may lie on the same descriptor, so both faces get new (u, v), the one that is
  // not sOther first. The face uses are not turned on this path.
  if (sas_FaceHasMate(f)) {
    Face *mate = sas_GetMateFace(f);
    red_reset_hier_uvcoords(sas_GetDSface(f) == sOther && mate ? mate : f);
    if (mate)
      red_reset_hier_uvcoords(sas_GetDSface(f) == sOther ? f : mate);
    return 1;
  }
  red_reset_hier_uvcoords(f);
  red_reverse_fu_on_gf(f);
  return 1;
}

int
red_rev_face(gblFaceCollection *faces)
{
  if (!faces || !faces->face_data)
    return 1;
  for (int i = 0; i < faces->num_faces; i++)
    if (!red_rev_geoface(faces->face_data[i].face))
      printf("Multiple faces use surface %d; geometry NOT reversed.\n", i);
  return 1;
}

int
red_rev_edge_geom(Edge *e)
{
  if (!e || !e->a_ptr ||
      sas_edge(GET_E_GEOTYPE, rq_arg(e->a_ptr), 0, 0, 0) != reinterpret_cast<char *>(BSPL_EDGE))
    return 1;
  auto *desc =
      reinterpret_cast<Egeomdesc_attr *>(sas_edge(GET_E_GEOMDESC, rq_arg(e->a_ptr), 0, 0, 0));
  const Spl_crv *crv = desc ? reinterpret_cast<const Spl_crv *>(desc->data) : nullptr;
  // coords[3] is read below, so a curve with n under 3 is left as it is.
  if (!crv || crv->n < 3)
    return 1;
  GeoPoint c2 = crv->coords[2], c3 = crv->coords[3];
  GeoPointPar t2 = 0, t3 = 0;
  const float old_dir =
      segClstParToPt(e, &c2, &t2) == sgTrue && segClstParToPt(e, &c3, &t3) == sgTrue ? t2 - t3
                                                                                     : 0.0f;
  Vertex *p = nullptr, *q = nullptr;
  red_g_ve(e, &p, &q);
  for (Vertex *v : {p, q})
    if (v && v->a_ptr)
      sas_geo_vertex(CLR_SPLIT_GV, rq_arg(v->a_ptr), 0, 0, 0);
  Face *f = nullptr;
  Loop *l = nullptr;
  red_g_fe(e, p, LAST, &f, &l);
  Fgeomdesc_attr *fdesc = rq_fdesc(f);
  if (!fdesc || !sas_fops(fdesc)->edgedesc_func)
    return 1;
  Map_pnt ends[2] = {};
  for (int k = 0; k < 2; k++) {
    const GeoPoint at = rq_xyz(k ? q : p);
    ends[k].face = f;
    ends[k].x = at.x;
    ends[k].y = at.y;
    ends[k].z = at.z;
    red_GetUVCoords_VonF(k ? q : p, f, &ends[k]);
  }
  Geo_type type = FREE_GEOT;
  Intrp_pts fresh{0, 0, nullptr};
  sas_fops(fdesc)->edgedesc_func(fdesc, ends, &type, &fresh);
  float new_dir = 0.0f;
  if (fresh.points && fresh.n >= 1) {
    GeoPoint f0{fresh.points[0], fresh.points[1], fresh.points[2]};
    GeoPoint f1{fresh.points[3], fresh.points[4], fresh.points[5]};
    GeoPointPar s0 = 0, s1 = 0;
    // The new points are projected onto the edge's present curve, the same one old_dir was
    // measured on, so this must come before SET_E_GEOTYPE.
    if (segClstParToPt(e, &f0, &s0) == sgTrue && segClstParToPt(e, &f1, &s1) == sgTrue)
      new_dir = s0 - s1;
  }
  // Opposite signs mean opposite runs: old parameters 0.3 and 0.5 give -0.2, new ones 0.9 and 0.4
  // give 0.5, and the product of -0.1 lets the new description in. A failed projection leaves a 0,
  // which keeps the old curve.
  if (old_dir * new_dir < 0 && e->eeu_ptr && e->eeu_ptr->orientation == SAME)
    sas_edge(SET_E_GEOTYPE, rq_arg(e->a_ptr), type, rq_arg(&fresh), 0);
  // The points filled in by edgedesc_func are released here whether or not the edge took them, and
  // only after the edge call has read them.
  if (fresh.points)
    utl_free(fresh.points);
  return 1;
}
