// The searches of point location that know about crack copies and levels: vertices, edges and
// faces at a point or map point, faces on given corners, region and model boxes across levels,
// and a face's normal for display. The modeler's single-level kernel has its own forms of these
// (one crack mate, no branch rings, no levels); the normals at vertices and edges are shared
// (red_locate_normal.cpp).

#include "Red/red_locate.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_incl.h"
#include "Red/red_inq.h"
#include "Red/red_int.h"
#include "Red/red_locate_scope.h"
#include "Red/red_query_int.h"
#include "Sas/sas_fraccode.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

void
info(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

Model *
current()
{
  return red_st.curr_model;
}

// fn is called on each member in turn, and its answer true ends the walk, so callers that need the
// whole ring return false throughout.
template <class T, class Next, class Fn>
void
each_in_ring(T *entry, Next next, Fn fn)
{
  rq_walk(entry, next, fn);
}

// The faces of the model in ring order until fn answers true: those the index of the open
// search scope files where the n points (their tolerance bands when band) lie, else the whole
// ring.
template <class Fn>
Face *
each_face(Model *m, const Map_pnt *pts, int n, bool band, Fn fn)
{
  // A list that is present but empty is still an answer: no face is visited and the result is
  // null. Only a null list sends the search round the whole ring.
  if (const std::vector<Face *> *s = red_scope_faces(pts, n, band)) {
    for (Face *f : *s)
      if (fn(f))
        return f;
    return nullptr;
  }
  return rq_walk(
      m->mf_ptr, [](Face *x) { return x->f_next; }, fn);
}

// Two faces count as lying on one surface when they share the same geometry descriptor, by pointer
// and not by shape. A face without a descriptor matches nothing, not even itself.
bool
same_surface(Face *a, Face *b)
{
  Fgeomdesc_attr *da = rq_fdesc(a);
  return da && da == rq_fdesc(b);
}

// The closed tolerance band of the map point meets the face's parameter box.
bool
band_meets_box(const Map_pnt *p, Face *f)
{
  // The box is ordered u low, u high, v low, v high. Touching counts: u = 1 with mu_tol 0.25 still
  // meets a box whose low u is 1.25.
  float b[4];
  rq_face_box(f, b);
  return p->u + p->mu_tol >= b[0] && p->u - p->mu_tol <= b[1] && p->v + p->mv_tol >= b[2] &&
         p->v - p->mv_tol <= b[3];
}

// The copy of a crack vertex that stands for it in a search.
Vertex *
plain_candidate(Vertex *v)
{
  if (sas_VtHasBranchMate(v)) {
    Vertex *b = sas_GetFirstBranchVt(v);
    return b ? b : v;
  }
  return v;
}

Vertex *
map_candidate(Vertex *v)
{
  if (sas_GetDSvt(v) == sOther) {
    Vertex *m = sas_GetMateVt(v);
    return m ? m : v;
  }
  return plain_candidate(v);
}

void
set_xyz(Map_pnt *p, const GeoPoint &q)
{
  p->x = q.x;
  p->y = q.y;
  p->z = q.z;
}

// The box is inside out, low above high, so the first box passed to widen replaces it entirely. If
// nothing widens it, centre_of turns it into centre 0 and half size 0.
void
empty_box(float *b)
{
  b[0] = b[2] = b[4] = FLT_MAX;
  b[1] = b[3] = b[5] = -FLT_MAX;
}

// Boxes hold low and high in pairs per axis: x at 0 and 1, y at 2 and 3, z at 4 and 5.
void
widen(float *b, const float *o)
{
  for (int k = 0; k < 3; k++) {
    b[2 * k] = std::min(b[2 * k], o[2 * k]);
    b[2 * k + 1] = std::max(b[2 * k + 1], o[2 * k + 1]);
  }
}

// The model-space box of a face from its geometry; false without geometry or samples.
bool
face_model_box(Face *f, float *b)
{
  Fgeomdesc_attr *d = rq_fdesc(f);
  return d && d->geo_func->bndbox_func && d->geo_func->bndbox_func(rq_fatt(f), b);
}

// Centre and half size of a box: half the largest of 0 and the three extents.
void
centre_of(const float *b, float *center, float *half_size)
{
  // Starting from 0 keeps an inside-out box from giving a negative size. For the box 0..4, 0..2,
  // 1..1 the centre is (2, 1, 1), the largest extent 4 and the half size 2.
  float big = 0.0f;
  for (int k = 0; k < 3; k++) {
    center[k] = 0.5f * (b[2 * k] + b[2 * k + 1]);
    big = std::max(big, b[2 * k + 1] - b[2 * k]);
  }
  *half_size = 0.5f * big;
}

} // namespace

// ---- Location ----

void
red_chk_verts(float tol, int num_verts, GeoPoint *coords, Vertex **verts, int *found_verts)
{
  // The results are cleared before any early return, so the caller can read found_verts even when
  // there is no model or vertex.
  for (int i = 0; i < num_verts; i++) {
    verts[i] = nullptr;
    found_verts[i] = 0;
  }
  Model *m = current();
  if (!m || !m->mv_ptr || num_verts <= 0)
    return;
  int found = 0;
  // One pass over the vertex ring serves all points. The first vertex in ring order within the
  // tolerance cube wins, not the nearest, and one vertex may answer several points.
  each_in_ring(
      m->mv_ptr, [](Vertex *x) { return x->v_next; },
      [&](Vertex *x) {
        if (sas_GetDSvt(x) == sOther)
          return false;
        Vertex *cand = plain_candidate(x);
        const GeoPoint c = rq_xyz(cand);
        for (int i = 0; i < num_verts; i++) {
          // A point already found is left alone; its coordinates have been moved onto its vertex
          // and a later vertex must not replace it.
          if (found_verts[i])
            continue;
          const GeoPoint &p = coords[i];
          if (p.x - tol <= c.x && c.x <= p.x + tol && p.y - tol <= c.y && c.y <= p.y + tol &&
              p.z - tol <= c.z && c.z <= p.z + tol) {
            verts[i] = cand;
            found_verts[i] = 1;
            found++;
            // The caller's point is overwritten with the exact position of the vertex.
            coords[i] = c;
          }
        }
        return found == num_verts;
      });
}

void
red_chk_mapverts(int num_verts, Map_pnt *coords, Vertex **verts, int *found_verts)
{
  for (int i = 0; i < num_verts; i++) {
    verts[i] = nullptr;
    found_verts[i] = 0;
  }
  Model *m = current();
  if (!m || !m->mv_ptr || !m->mf_ptr || num_verts <= 0)
    return;
  int found = 0;
  struct Candidate {
    Vertexuse *vu;
    Vertex *v;
  };
  std::vector<Candidate> cands;
  cands.reserve(10);
  // Each point is looked for only on faces of its own surface, so p->face must be set before the
  // call. The band is asked for because a corner may lie just outside the point but within its
  // tolerance.
  each_face(m, coords, num_verts, true, [&](Face *f) {
    if (sas_GetDSface(f) == sOther || !f->ffu_ptr)
      return false;
    for (int i = 0; i < num_verts; i++) {
      Map_pnt *p = &coords[i];
      if (found_verts[i] || !same_surface(f, p->face) || !band_meets_box(p, f))
        continue;
      rq_each_lu(f->ffu_ptr, [&](Loopuse *lu) {
        // Candidates are gathered per loop. The nearest is chosen within the first loop that has
        // any, and later loops are not compared with it.
        cands.clear();
        rq_each_loop_vu(lu, [&](Vertexuse *vu) {
          const GeoSurfPar uv = rq_uv(vu);
          if (std::fabs(uv.u - p->u) <= p->mu_tol && std::fabs(uv.v - p->v) <= p->mv_tol)
            cands.push_back({vu, map_candidate(vu->vuv_ptr)});
          // False keeps the walk going, so every corner of the loop within tolerance is collected
          // before one is chosen.
          return false;
        });
        if (cands.empty())
          return false;
        const Candidate *best = nullptr;
        float best_d = 0.0f;
        for (const Candidate &c : cands) {
          const GeoSurfPar uv = rq_uv(c.vu);
          const float d = std::hypot(uv.u - p->u, uv.v - p->v);
          // The strict comparison keeps the earlier corner when two are equally near.
          if (!best || d < best_d) {
            best = &c;
            best_d = d;
          }
        }
        verts[i] = best->v;
        found_verts[i] = 1;
        found++;
        set_xyz(p, rq_xyz(best->v));
        // The parameters come from the vertex use that matched, not from the vertex, since best->v
        // may be another copy than the one this use points to.
        const GeoSurfPar uv = rq_uv(best->vu);
        p->u = uv.u;
        p->v = uv.v;
        return true;
      });
    }
    return found == num_verts;
  });
}

void
red_chk_ev(Vertex *v0, Vertex *v1, Edge **e, int *found, Face **f)
{
  *e = nullptr;
  *f = nullptr;
  *found = 0;
  // The edges at both vertices are intersected, each counted once however often a list names it.
  // found may exceed 1; e is then the first in the order of v0's edges, and f is taken from that
  // edge's own edgeuse.
  const std::vector<Edge *> a = red_vertex_edges(v0), b = red_vertex_edges(v1);
  std::vector<Edge *> joined;
  for (Edge *x : a)
    if (std::find(b.begin(), b.end(), x) != b.end() &&
        std::find(joined.begin(), joined.end(), x) == joined.end())
      joined.push_back(x);
  *found = static_cast<int>(joined.size());
  if (joined.empty())
    return;
  *e = joined[0];
  *f = rq_eu_face((*e)->eeu_ptr);
}

void
red_chk_ef(Map_pnt *coords, Edge **e, int *found_edge, Face **f)
{
  *found_edge = 0;
  *e = nullptr;
  *f = nullptr;
  Model *m = current();
  if (!m || !m->me_ptr) {
    info("EMPTY_MODEL");
    return;
  }
  Edgeuse *eu = nullptr;
  Face *hit = nullptr;
  // Faces are tried until the point is near the boundary of one. A face that merely contains the
  // point is noted in f and the walk goes on, so f can be set on return while found_edge is 0.
  each_face(m, coords, 1, true, [&](Face *face) {
    if (sas_GetDSface(face) == sOther || !same_surface(face, coords->face) ||
        !band_meets_box(coords, face))
      return false;
    if (red_i_finclsn(coords, face))
      *f = face;
    if (red_i_proxfbdry(coords, face, &eu)) {
      hit = face;
      return true;
    }
    return false;
  });
  if (!hit)
    return;
  *found_edge = 1;
  *e = eu->eue_ptr;
  *f = hit;
  // The point is evaluated again on the surface for its x, y and z; the 0 and null ask for no
  // normal.
  Fgeomdesc_attr *d = rq_fdesc(coords->face);
  if (d && d->geo_func->eval_func)
    d->geo_func->eval_func(d, coords, 0, nullptr);
}

int
red_chk_face(Map_pnt *coords, Face **f)
{
  Model *m = current();
  if (!m || !m->mf_ptr) {
    *f = nullptr;
    info("EMPTY_MODEL");
    return 0;
  }
  // Containment is tried first, without tolerance, so no band is asked for. The box comparison
  // comes before red_i_finclsn to spare the inclusion test for faces that cannot hold the point.
  Face *hit = each_face(m, coords, 1, false, [&](Face *face) {
    if (sas_GetDSface(face) == sOther || !same_surface(face, coords->face))
      return false;
    float b[4];
    rq_face_box(face, b);
    return coords->u >= b[0] && coords->u <= b[1] && coords->v >= b[2] && coords->v <= b[3] &&
           red_i_finclsn(coords, face) == 1;
  });
  if (hit) {
    *f = hit;
    return 1;
  }
  Edge *e = nullptr;
  int found_edge = 0;
  Face *ef = nullptr;
  // A point on or near a boundary is caught here. found_edge decides, not ef, because red_chk_ef
  // may name a face without having found an edge. This call can also rewrite coords.
  red_chk_ef(coords, &e, &found_edge, &ef);
  if (found_edge) {
    *f = ef;
    return 1;
  }
  *f = nullptr;
  info("NO_FACE_FOUND");
  return 0;
}

int
red_chk_face_exists(float tol, int num_pts, GeoPoint *pts, Face **f)
{
  *f = nullptr;
  // The mesh level is made current and is not switched back here, so a caller working on another
  // level has to set it again.
  red_setmodel(MSH_MODEL);
  if (num_pts <= 0 || !pts)
    return 0;
  std::vector<Vertex *> verts(static_cast<size_t>(num_pts));
  std::vector<int> found(static_cast<size_t>(num_pts));
  // Points that are found are moved onto their vertices, even if the answer turns out to be 0
  // because another point was missed.
  red_chk_verts(tol, num_pts, pts, verts.data(), found.data());
  for (int k : found)
    if (!k)
      return 0;
  // The copies that may stand for each found vertex.
  std::vector<std::vector<Vertex *>> mates(static_cast<size_t>(num_pts));
  for (size_t i = 0; i < verts.size(); i++) {
    Vertex *v = verts[i];
    std::vector<Vertex *> &list = mates[i];
    if (sas_GetDSvt(v) == sOther) {
      list.push_back(v);
      if (Vertex *m = sas_GetMateVt(v))
        list.push_back(m);
    } else if (sas_VtHasBranchMate(v)) {
      Vertex *first = sas_GetFirstBranchVt(v);
      // All copies in the branch ring are kept, since the edges of the wanted face may end at any
      // of them.
      rq_walk(
          first, [](Vertex *x) { return sas_GetNextBranchVt(x); },
          [&](Vertex *x) {
            list.push_back(x);
            return false;
          });
      if (list.empty())
        list.push_back(v);
    } else {
      list.push_back(v);
    }
  }
  std::vector<Edge *> edges(static_cast<size_t>(num_pts), nullptr);
  // Edge i joins corner i to the next, wrapping at the end: with 4 points, edge 3 joins corners 3
  // and 0. The points must therefore be given in order round the face.
  for (int i = 0; i < num_pts; i++) {
    const auto &a = mates[static_cast<size_t>(i)];
    const auto &b = mates[static_cast<size_t>((i + 1) % num_pts)];
    Edge *e = nullptr;
    int n = 0;
    for (Vertex *x : a) {
      for (Vertex *y : b) {
        Face *ef = nullptr;
        red_chk_ev(x, y, &e, &n, &ef);
        // A pair of copies joined by exactly one edge settles this side; otherwise the next pair
        // is tried.
        if (n == 1)
          break;
      }
      if (n == 1)
        break;
    }
    if (n == 0)
      return 0;
    edges[static_cast<size_t>(i)] = e;
  }
  Face *face = nullptr;
  if (!red_i_face_exists(num_pts, edges.data(), &face)) {
    *f = nullptr;
    return 0;
  }
  *f = face;
  return 1;
}

// ---- Boxes ----

void
red_chk_bndbox(Region *r, float *bnd_box)
{
  // A null region, or one without shells, leaves this inside-out box as the result, which widen
  // can take in without effect.
  empty_box(bnd_box);
  if (!r || !r->rs_ptr)
    return;
  Shell *first = r->rs_ptr;
  // The first shell seeds the box. A shell that is a single vertex has no faces for the walk
  // below, so its point becomes a box of zero extent.
  if (first->downptr == FACEUSE && first->dwn.sfu_ptr) {
    float b[6];
    if (face_model_box(first->dwn.sfu_ptr->fuf_ptr, b))
      std::copy(b, b + 6, bnd_box);
  } else if (first->downptr == VERTEXUSE && first->dwn.svu_ptr) {
    const GeoPoint p = rq_xyz(first->dwn.svu_ptr->vuv_ptr);
    const float b[6] = {p.x, p.x, p.y, p.y, p.z, p.z};
    std::copy(b, b + 6, bnd_box);
  }
  // Both uses of a face can turn up here; widening twice by the same box changes nothing.
  rq_each_shell(r, [&](Shell *s) {
    rq_each_fu(s, [&](Faceuse *fu) {
      float b[6];
      if (face_model_box(fu->fuf_ptr, b))
        widen(bnd_box, b);
      return false;
    });
    return false;
  });
}

void
red_set_regbndbox(Hchy_level level)
{
  // The current model is saved and put back at the end, so the level switch does not show to the
  // caller.
  redPushModel();
  // The two enumerations are one apart: level value 1 selects model sub type 2.
  red_setmodel(static_cast<M_sub_type>(static_cast<int>(level) + 1));
  Model *m = current();
  if (m && m->mr_ptr) {
    // The region at the head of the ring is taken as the free region and gets no box.
    Region *free_region = m->mr_ptr;
    each_in_ring(
        m->mr_ptr, [](Region *x) { return x->mr_next; },
        [&](Region *x) {
          if (x != free_region && x->a_ptr) {
            float b[6];
            red_chk_bndbox(x, b);
            sas_region(SET_REGION_BOX, rq_arg(x->a_ptr), rq_arg(b), 0, 0);
          }
          return false;
        });
  }
  redPopModel();
}

void
red_chk_modelbndbox(float *center, float *half_size)
{
  center[0] = center[1] = center[2] = 0.0f;
  *half_size = 0.0f;
  Model *cm = current();
  if (!cm)
    return;
  // The caller's level is remembered because the boxes are taken on the geometry level; each path
  // after the switch sets it back.
  const M_sub_type level = red_model_level(cm);
  red_setmodel(GEO_MODEL);
  Model *m = current();
  // The level is checked again after the switch, as the current model may not be the geometry
  // model that was asked for.
  if (!m || red_model_level(m) != GEO_MODEL || !m->mr_ptr) {
    red_setmodel(level);
    return;
  }
  float box[6];
  Region *free_region = m->mr_ptr;
  red_chk_bndbox(free_region, box);
  each_in_ring(
      m->mr_ptr, [](Region *x) { return x->mr_next; },
      [&](Region *x) {
        float b[6];
        red_chk_bndbox(x, b);
        if (x != free_region) {
          if (x->a_ptr)
            sas_region(SET_REGION_BOX, rq_arg(x->a_ptr), rq_arg(b), 0, 0);
          widen(box, b);
        }
        return false;
      });
  // The box is kept with the model attribute, where red_chk_modelsize reads it back without
  // visiting any region.
  if (m->a_ptr)
    sas_geo_model(SET_GMODEL_BOX, rq_arg(m->a_ptr), rq_arg(box), 0, 0);
  red_setmodel(level);
  centre_of(box, center, half_size);
}

void
red_chk_modelsize(float *center, float *half_size)
{
  center[0] = center[1] = center[2] = 0.0f;
  *half_size = 0.0f;
  Model *cm = current();
  if (!cm)
    return;
  const M_sub_type level = red_model_level(cm);
  red_setmodel(GEO_MODEL);
  Model *m = current();
  float box[6] = {0, 0, 0, 0, 0, 0};
  // No box is computed here: the result is as recent as the last one stored. Without a geometry
  // model carrying an attribute, centre and size stay 0.
  const bool have = m && red_model_level(m) == GEO_MODEL && m->a_ptr;
  if (have)
    sas_geo_model(GET_GMODEL_BOX, rq_arg(m->a_ptr), rq_arg(box), 0, 0);
  red_setmodel(level);
  if (have)
    centre_of(box, center, half_size);
}

// ---- Normals ----

int
red_i_face_normal(Face *face, GeoPoint *pts)
{
  Fgeomdesc_attr *d = rq_fdesc(face);
  if (!d || !d->geo_func->eval_func)
    return 0;
  // The normal is taken at the middle of the parameter box. That point is not tested against the
  // loops, so on a face with a hole it may lie outside the face.
  float pb[4];
  rq_face_box(face, pb);
  Map_pnt mp{};
  mp.face = face;
  mp.u = 0.5f * (pb[0] + pb[1]);
  mp.v = 0.5f * (pb[2] + pb[3]);
  GeoPoint n{0, 0, 0};
  const int status = d->geo_func->eval_func(d, &mp, 1, &n);
  // The zeros stand when the surface offers no box function; the scale is then 0 and both points
  // coincide.
  float mb[6] = {0, 0, 0, 0, 0, 0};
  face_model_box(face, mb);
  const float dx = mb[1] - mb[0], dy = mb[3] - mb[2], dz = mb[5] - mb[4];
  // The normal is drawn at half the diagonal of the model box: extents 3, 4 and 0 give a diagonal
  // of 5 and a scale of 2.5.
  const float scale = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
  pts[0] = GeoPoint{mp.x, mp.y, mp.z};
  pts[1] = GeoPoint{mp.x + scale * n.x, mp.y + scale * n.y, mp.z + scale * n.z};
  return status;
}
