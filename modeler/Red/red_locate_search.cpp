// The modeler's searches of vertices, edges and faces from coordinates, on its one level with at
// most one crack mate per entity and no search index: every face of the model is a candidate.

#include "Red/red_chk.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_incl.h"
#include "Red/red_inq.h"
#include "Red/red_int.h"
#include "Red/red_query_int.h"
#include "Sas/sas_sgquery.h"

#include <cmath>
#include <vector>

namespace {

void
info(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

// Parameter values compare only between faces that share one geometry descriptor, so the pointers
// are matched; a face without a descriptor matches nothing, itself included.
bool
same_surface(Face *a, Face *b)
{
  Fgeomdesc_attr *da = rq_fdesc(a);
  return da && da == rq_fdesc(b);
}

// A face without attributes counts as not on the other side, so the searches still visit it.
bool
other_side(Face *f)
{
  return f && f->a_ptr && sas_face(TST_OTHR_CRKSIDE, rq_arg(f->a_ptr), 0, 0, 0) != nullptr;
}

// The closed tolerance band of the map point meets the face's parameter box.
bool
band_meets_box(const Map_pnt *p, Face *f)
{
  float b[4];
  rq_face_box(f, b);
  return p->u + p->mu_tol >= b[0] && p->u - p->mu_tol <= b[1] && p->v + p->mv_tol >= b[2] &&
         p->v - p->mv_tol <= b[3];
}

// Walks the model's face list until fn returns true and hands back that face, or null when fn
// accepts none; list order therefore decides between several matches.
template <class Fn>
Face *
each_face(Model *m, Fn fn)
{
  return rq_walk(
      m->mf_ptr, [](Face *x) { return x->f_next; }, fn);
}

bool
asks(Sas_message msg, Vertex *v)
{
  return v && v->a_ptr && sas_vertex(msg, rq_arg(v->a_ptr), 0, 0, 0) != nullptr;
}

Vertex *
vertex_mate(Vertex *v)
{
  return v && v->a_ptr
             ? reinterpret_cast<Vertex *>(sas_vertex(GET_CRK_MATE, rq_arg(v->a_ptr), 0, 0, 0))
             : nullptr;
}

// The edges between consecutive vertices (the last closing on the first); false when one is
// missing.
bool
edges_between(const std::vector<Vertex *> &vs, std::vector<Edge *> &edges)
{
  // Three vertices ask for the edges 0-1, 1-2 and 2-0; the modulo closes the ring. The assign
  // clears what an earlier failed try left behind.
  const size_t n = vs.size();
  edges.assign(n, nullptr);
  for (size_t i = 0; i < n; i++) {
    int found = 0;
    Face *f = nullptr;
    red_chk_ev(vs[i], vs[(i + 1) % n], &edges[i], &found, &f);
    if (!found)
      return false;
  }
  return true;
}

} // namespace

// The match is a closed box per axis, not a distance: with tol 0.5 a vertex at (0.5, 0.5, 0.5)
// answers the point (0, 0, 0) though it lies about 0.87 away. The first vertex in list order wins,
// and one vertex may answer several points.
void
red_chk_verts(float tol, int num_verts, GeoPoint *coords, Vertex **verts, int *found_verts)
{
  for (int i = 0; i < num_verts; i++) {
    verts[i] = nullptr;
    found_verts[i] = 0;
  }
  Model *m = red_st.curr_model;
  if (!m || !m->mv_ptr || num_verts < 1)
    return;
  const float t = tol;
  int left = num_verts;
  rq_walk(
      m->mv_ptr, [](Vertex *x) { return x->v_next; },
      [&](Vertex *v) {
        // Only copies off the other crack side answer; red_chk_face_exists relies on this when it
        // later switches to the mates.
        if (asks(TST_OTHR_CRKSIDE, v))
          return false;
        const GeoPoint p = rq_xyz(v);
        for (int i = 0; i < num_verts; i++) {
          if (found_verts[i])
            continue;
          const GeoPoint &q = coords[i];
          if (q.x - t <= p.x && p.x <= q.x + t && q.y - t <= p.y && p.y <= q.y + t &&
              q.z - t <= p.z && p.z <= q.z + t) {
            verts[i] = v;
            found_verts[i] = 1;
            // The caller's point is overwritten with the vertex position. The found flag keeps
            // this entry from being tested again with its changed value.
            coords[i] = p;
            left--;
          }
        }
        return left == 0;
      });
}

// Each point is settled by the first face, in list order, that has a loop with a vertex inside the
// tolerances; the nearest vertex is chosen within that loop only, not across faces.
void
red_chk_mapverts(int num_verts, Map_pnt *coords, Vertex **verts, int *found_verts)
{
  for (int i = 0; i < num_verts; i++) {
    verts[i] = nullptr;
    found_verts[i] = 0;
  }
  Model *m = red_st.curr_model;
  if (!m || !m->mv_ptr || !m->mf_ptr || num_verts <= 0)
    return;
  int found = 0;
  struct Candidate {
    Vertexuse *vu;
    Vertex *v;
  };
  std::vector<Candidate> cands;
  each_face(m, [&](Face *f) {
    if (other_side(f) || !f->ffu_ptr)
      return false;
    for (int i = 0; i < num_verts; i++) {
      Map_pnt *p = &coords[i];
      if (found_verts[i] || !same_surface(f, p->face) || !band_meets_box(p, f))
        continue;
      rq_each_lu(f->ffu_ptr, [&](Loopuse *lu) {
        cands.clear();
        rq_each_loop_vu(lu, [&](Vertexuse *vu) {
          const GeoSurfPar uv = rq_uv(vu);
          if (std::fabs(uv.u - p->u) <= p->mu_tol && std::fabs(uv.v - p->v) <= p->mv_tol) {
            // The vertex use stays the one on this face, since its u, v belong here, while the
            // vertex reported is the main side copy where a mate exists.
            Vertex *v = vu->vuv_ptr;
            Vertex *mate = asks(TST_OTHR_CRKSIDE, v) ? vertex_mate(v) : nullptr;
            cands.push_back({vu, mate ? mate : v});
          }
          return false;
        });
        if (cands.empty())
          return false;
        const Candidate *best = nullptr;
        float best_d = 0.0f;
        for (const Candidate &c : cands) {
          const GeoSurfPar uv = rq_uv(c.vu);
          // Plain distance in parameter units, with ties kept by the earlier use: offsets (0.3, 0)
          // and (0.2, 0.2) give 0.3 and about 0.28, so the second wins.
          const float d = std::hypot(uv.u - p->u, uv.v - p->v);
          if (!best || d < best_d) {
            best = &c;
            best_d = d;
          }
        }
        verts[i] = best->v;
        found_verts[i] = 1;
        found++;
        const GeoPoint q = rq_xyz(best->v);
        p->x = q.x;
        p->y = q.y;
        p->z = q.z;
        const GeoSurfPar uv = rq_uv(best->vu);
        p->u = uv.u;
        p->v = uv.v;
        return true;
      });
    }
    return found == num_verts;
  });
}

// Looks through the uses of v0 for an edge whose other end is v1. All outputs are cleared first,
// and the face returned is that of the edge's first use, whichever use matched.
void
red_chk_ev(Vertex *v0, Vertex *v1, Edge **e, int *found, Face **f)
{
  *e = nullptr;
  *f = nullptr;
  *found = 0;
  Vertexuse *hit = rq_each_vu(v0, [&](Vertexuse *vu) {
    if (vu->upptr != EDGEUSE || !vu->up.vueu_ptr)
      return false;
    Edge *edge = vu->up.vueu_ptr->eue_ptr;
    Edgeuse *first = edge ? edge->eeu_ptr : nullptr;
    if (!first)
      return false;
    // The first use may start at either end; when it starts at v0 its mate gives the opposite end.
    // A closed edge yields v0 both times, so it matches only when v1 is v0.
    Vertex *far = rq_eu_tail(first);
    if (far == v0 && first->eueu_mate_ptr)
      far = rq_eu_tail(first->eueu_mate_ptr);
    return far == v1;
  });
  if (!hit)
    return;
  *e = hit->up.vueu_ptr->eue_ptr;
  *found = 1;
  *f = rq_eu_face((*e)->eeu_ptr);
}

// Goes from points to vertices, to the closed ring of edges, to a face on those edges. Points that
// match are moved onto their vertices even when the result is 0.
int
red_chk_face_exists(float tol, int num_pts, GeoPoint *pts, Face **f)
{
  *f = nullptr;
  if (num_pts < 1 || !pts)
    return 0;
  std::vector<Vertex *> vs(static_cast<size_t>(num_pts));
  std::vector<int> found(static_cast<size_t>(num_pts));
  red_chk_verts(tol, num_pts, pts, vs.data(), found.data());
  for (int k : found)
    if (!k)
      return 0;
  std::vector<Edge *> edges;
  // The vertices found are not other side copies, so a face on that side shows up as a missing
  // edge. Each main side vertex with a mate is then swapped and the ring tried once more; without
  // a swap the second try would repeat the first.
  if (!edges_between(vs, edges)) {
    bool replaced = false;
    for (Vertex *&v : vs)
      if (asks(TST_MAIN_CRKSIDE, v) && vertex_mate(v)) {
        v = vertex_mate(v);
        replaced = true;
      }
    if (!replaced || !edges_between(vs, edges))
      return 0;
  }
  Face *face = nullptr;
  if (!red_i_face_exists(num_pts, edges.data(), &face))
    return 0;
  *f = face;
  return 1;
}

// Replaces *v by the crack copy chosen from the side of the vertex on which pt lies; on a 0 return
// *v is unchanged.
int
red_chk_vmshcrkside(const GeoPoint *pt, Vertex **v)
{
  if (!pt || !v || !*v)
    return 0;
  const bool main_side = asks(TST_MAIN_CRKSIDE, *v);
  if (!main_side && !asks(TST_OTHR_CRKSIDE, *v))
    return 0;
  Vertex *mate = vertex_mate(*v);
  Vertex *main_copy = main_side ? *v : mate;
  Vertex *other_copy = main_side ? mate : *v;
  // The query returns its integer answer as a pointer, hence the comparison with a cast 1.
  if (!(*v)->a_ptr ||
      sas_vertex(GET_SUB_TYPE, rq_arg((*v)->a_ptr), 0, 0, 0) != reinterpret_cast<char *>(1))
    return 0;
  GeoPoint normal{0, 0, 0};
  if (!sasAvgNormAtVt(*v, &normal))
    return 0;
  const GeoPoint at = rq_xyz(*v);
  const GeoPoint d{pt->x - at.x, pt->y - at.y, pt->z - at.z};
  // With normal (0, 0, 1) and the vertex at z = 2, a point at z = 3 gives +1 and the other copy,
  // one at z = 1 gives -1 and the main copy. A point level with the vertex gives 0 and goes to the
  // other copy.
  Vertex *copy = GeoDotProd(&normal, &d) >= 0.0f ? other_copy : main_copy;
  // A crack vertex whose mate is missing has no copy on that side to hand back.
  if (!copy)
    return 0;
  *v = copy;
  return 1;
}

int
red_chk_fmshcrkside(const GeoPoint *pt, Face **f)
{
  if (!f || !*f || !(*f)->ffu_ptr)
    return 0;
  // One vertex of the first loop stands for the whole face. If the loop yields none, first stays
  // null and the vertex test refuses it.
  Vertex *first = nullptr;
  rq_each_loop_vu((*f)->ffu_ptr->fulu_ptr, [&](Vertexuse *vu) {
    first = vu->vuv_ptr;
    return true;
  });
  Vertex *v = first;
  if (!red_chk_vmshcrkside(pt, &v))
    return 0;
  if (v != first && (*f)->a_ptr)
    *f = reinterpret_cast<Face *>(sas_face(GET_CRK_MATE, rq_arg((*f)->a_ptr), 0, 0, 0));
  return 1;
}

// Stops at the first face whose boundary is near the point. Without such an edge *f may still name
// the last face visited that contains the point, so callers must test *found_edge.
void
red_chk_ef(Map_pnt *coords, Edge **e, int *found_edge, Face **f)
{
  *found_edge = 0;
  *e = nullptr;
  *f = nullptr;
  Model *m = red_st.curr_model;
  if (!m || !m->me_ptr || !m->mf_ptr) {
    info("EMPTY_MODEL");
    return;
  }
  Edgeuse *eu = nullptr;
  Face *hit = each_face(m, [&](Face *face) {
    if (other_side(face) || !same_surface(face, coords->face) || !band_meets_box(coords, face))
      return false;
    if (red_i_finclsn(coords, face))
      *f = face;
    return red_i_proxfbdry(coords, face, &eu) != 0;
  });
  if (!hit || !eu)
    return;
  *found_edge = 1;
  *e = eu->eue_ptr;
  *f = hit;
  Fgeomdesc_attr *d = rq_fdesc(coords->face);
  // Brings x, y, z into line with u, v; no normal is requested.
  if (d && sas_fops(d)->eval_func)
    sas_fops(d)->eval_func(d, coords, 0, nullptr);
}

int
red_chk_face(Map_pnt *coords, Face **f)
{
  Model *m = red_st.curr_model;
  if (!m || !m->mf_ptr) {
    *f = nullptr;
    info("EMPTY_MODEL");
    return 0;
  }
  Face *hit = each_face(m, [&](Face *face) {
    if (other_side(face) || !same_surface(face, coords->face))
      return false;
    float b[4];
    rq_face_box(face, b);
    // The box is tested without tolerance, as a cheap filter before the inclusion test.
    return coords->u >= b[0] && coords->u <= b[1] && coords->v >= b[2] && coords->v <= b[3] &&
           red_i_finclsn(coords, face) == 1;
  });
  if (hit) {
    *f = hit;
    return 1;
  }
  // Catches points on or just past a boundary: with a box of u from 0 to 1, u = 1.02 fails above,
  // but a mu_tol of 0.05 reaches back to 0.97 and the edge search still considers the face.
  Edge *e = nullptr;
  int found_edge = 0;
  Face *ef = nullptr;
  red_chk_ef(coords, &e, &found_edge, &ef);
  if (found_edge) {
    *f = ef;
    return 1;
  }
  *f = nullptr;
  info("NO_FACE_FOUND");
  return 0;
}

// Moves *v to its mate only when the mate alone lies on f; if both do, *v stays. A 0 return means
// neither is on the face.
int
red_chk_vcrkside(Vertex **v, Face *f, Map_pnt *coords)
{
  (void)coords;
  Vertexuse *vu = nullptr;
  const bool on_v = red_chk_vuonface(*v, f, &vu) == 1;
  Vertex *mate = vertex_mate(*v);
  if (!mate || mate == *v)
    return on_v ? 1 : 0;
  Vertexuse *mvu = nullptr;
  const bool on_mate = red_chk_vuonface(mate, f, &mvu) == 1;
  if (on_mate && !on_v) {
    *v = mate;
    return 1;
  }
  return on_v ? 1 : 0;
}
