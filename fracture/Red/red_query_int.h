#ifndef RED_QUERY_INT_H
#define RED_QUERY_INT_H

// Shared by the kernel's read-only geometric queries only (inclusion tests, point location,
// wing searches): what stands above a use, positions and parameters through the attribute
// requests, the face geometry descriptor, and ring walks that stop after one full turn (or
// after a bound, for a damaged ring that never comes back to its start).

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"

#include <cmath>
#include <cstdint>

/// pi of the searches in a face's parameter plane.
inline constexpr double kRqPi = 3.141592653589793;

/// Angle of (du, dv) in a parameter plane with u to the right and v up, in [0, 2 pi); 0 when
/// both are 0.
inline double
rq_par_angle(double du, double dv)
{
  if (du == 0.0 && dv == 0.0)
    return 0.0;
  double a = std::atan2(dv, du);
  return a < 0.0 ? a + 2.0 * kRqPi : a;
}

/// Upper bound of any ring walk of the queries.
inline constexpr long kRqWalkMax = 1L << 24;

inline Sas_arg
rq_arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

inline Loopuse *
rq_eu_lu(const Edgeuse *eu)
{
  return eu && eu->upptr == LOOPUSE ? eu->up.eulu_ptr : nullptr;
}
inline Faceuse *
rq_eu_fu(const Edgeuse *eu)
{
  Loopuse *lu = rq_eu_lu(eu);
  return lu ? lu->lufu_ptr : nullptr;
}
inline Face *
rq_eu_face(const Edgeuse *eu)
{
  Faceuse *fu = rq_eu_fu(eu);
  return fu ? fu->fuf_ptr : nullptr;
}
inline Vertex *
rq_eu_tail(const Edgeuse *eu)
{
  return eu && eu->euvu_ptr ? eu->euvu_ptr->vuv_ptr : nullptr;
}
/// The loop use above a vertex use: directly (vertex loop) or through its edge use; null on a
/// wire edge or alone in a shell.
inline Loopuse *
rq_vu_lu(const Vertexuse *vu)
{
  if (!vu)
    return nullptr;
  if (vu->upptr == LOOPUSE)
    return vu->up.vulu_ptr;
  if (vu->upptr == EDGEUSE)
    return rq_eu_lu(vu->up.vueu_ptr);
  return nullptr;
}
inline Face *
rq_vu_face(const Vertexuse *vu)
{
  Loopuse *lu = rq_vu_lu(vu);
  return lu && lu->lufu_ptr ? lu->lufu_ptr->fuf_ptr : nullptr;
}
/// A lone vertex: its first use hangs from a shell (or it has none).
inline bool
rq_lone_vertex(const Vertex *v)
{
  return !v || !v->vvu_ptr || v->vvu_ptr->upptr == SHELL;
}
/// A wire edge: its reference use hangs from a shell (or it has none).
inline bool
rq_wire_edge(const Edge *e)
{
  return !e || !e->eeu_ptr || e->eeu_ptr->upptr != LOOPUSE;
}

inline GeoPoint
rq_xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  if (v && v->a_ptr)
    sas_vertex(GET_XYZ, rq_arg(v->a_ptr), rq_arg(&p), 0, 0);
  return p;
}
inline GeoSurfPar
rq_uv(Vertexuse *vu)
{
  GeoSurfPar p{0, 0};
  if (vu && vu->a_ptr)
    sas_vertexuse(GET_UV, rq_arg(vu->a_ptr), rq_arg(&p), 0, 0);
  return p;
}

inline Face_attrib *
rq_fatt(Face *f)
{
  return f ? reinterpret_cast<Face_attrib *>(f->a_ptr) : nullptr;
}
/// The geometry descriptor of a face, with its operation table; null when it has none.
inline Fgeomdesc_attr *
rq_fdesc(Face *f)
{
  if (!f || !f->a_ptr)
    return nullptr;
  auto *d = reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, rq_arg(f->a_ptr), 0, 0, 0));
  return d && sas_fops(d) ? d : nullptr;
}
/// The face parameter box u_min, u_max, v_min, v_max (zeros without a record).
inline void
rq_face_box(Face *f, float box[4])
{
  box[0] = box[1] = box[2] = box[3] = 0.0f;
  if (f && f->a_ptr)
    sas_face(GET_FACE_BOX, rq_arg(f->a_ptr), rq_arg(box), 0, 0);
}

/// Calls fn(x) for each member of a ring from start by next, until fn returns true, the ring
/// is back at start, a step gives null, or the bound is reached. Returns the member at which
/// fn returned true, or null.
template <class T, class Next, class Fn>
T *
rq_walk(T *start, Next next, Fn fn)
{
  T *x = start;
  for (long k = 0; x && k < kRqWalkMax; k++) {
    if (fn(x))
      return x;
    x = next(x);
    if (x == start)
      break;
  }
  return nullptr;
}

/// The edge uses of a loop use in loop order (none for a vertex loop).
template <class Fn>
Edgeuse *
rq_each_eu(Loopuse *lu, Fn fn)
{
  if (!lu || lu->downptr != EDGEUSE)
    return nullptr;
  return rq_walk(
      lu->dwn.lueu_ptr, [](Edgeuse *x) { return x->fwd.lueu_cw; }, fn);
}
/// The loop uses of a face use in ring order.
template <class Fn>
Loopuse *
rq_each_lu(Faceuse *fu, Fn fn)
{
  return fu ? rq_walk(
                  fu->fulu_ptr, [](Loopuse *x) { return x->fulu_next; }, fn)
            : nullptr;
}
/// The uses of a vertex in use-ring order.
template <class Fn>
Vertexuse *
rq_each_vu(Vertex *v, Fn fn)
{
  return v ? rq_walk(
                 v->vvu_ptr, [](Vertexuse *x) { return x->vu_next; }, fn)
           : nullptr;
}
/// The vertex uses of a loop use: the tails of its edge uses, or a vertex loop's one use.
template <class Fn>
Vertexuse *
rq_each_loop_vu(Loopuse *lu, Fn fn)
{
  if (!lu)
    return nullptr;
  if (lu->downptr == VERTEXUSE)
    return lu->dwn.luvu_ptr && fn(lu->dwn.luvu_ptr) ? lu->dwn.luvu_ptr : nullptr;
  Edgeuse *eu = rq_each_eu(lu, [&](Edgeuse *x) { return x->euvu_ptr && fn(x->euvu_ptr); });
  return eu ? eu->euvu_ptr : nullptr;
}
/// One use per face occurrence around an edge: from its reference use (or from first), next
/// is the mate's radial partner.
template <class Fn>
Edgeuse *
rq_each_radial(Edgeuse *first, Fn fn)
{
  return rq_walk(
      first,
      [](Edgeuse *x) { return x->eueu_mate_ptr ? x->eueu_mate_ptr->eueu_radial_ptr : nullptr; },
      fn);
}
/// The face uses of a shell (none unless it holds face uses).
template <class Fn>
Faceuse *
rq_each_fu(Shell *s, Fn fn)
{
  if (!s || s->downptr != FACEUSE)
    return nullptr;
  return rq_walk(
      s->dwn.sfu_ptr, [](Faceuse *x) { return x->sfu_next; }, fn);
}
/// The shells of a region in ring order.
template <class Fn>
Shell *
rq_each_shell(Region *r, Fn fn)
{
  return r ? rq_walk(
                 r->rs_ptr, [](Shell *x) { return x->rs_next; }, fn)
           : nullptr;
}

/// The first face (use-ring order of v0, then of v1) that uses of both vertices lie on and
/// that passes the filter; 0 when either vertex is lone or there is none (*f untouched).
template <class Filter>
int
rq_common_face(Vertex *v0, Vertex *v1, Face **f, Filter ok)
{
  if (rq_lone_vertex(v0) || rq_lone_vertex(v1))
    return 0;
  Face *found = nullptr;
  rq_each_vu(v0, [&](Vertexuse *a) {
    Face *fa = rq_vu_face(a);
    if (!fa)
      return false;
    Vertexuse *b = rq_each_vu(v1, [&](Vertexuse *x) { return rq_vu_face(x) == fa && ok(fa); });
    if (b)
      found = fa;
    return b != nullptr;
  });
  if (!found)
    return 0;
  *f = found;
  return 1;
}

#endif
