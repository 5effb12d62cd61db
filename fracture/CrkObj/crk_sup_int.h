#ifndef CRK_SUP_INT_H
#define CRK_SUP_INT_H

// Small topology and geometry helpers shared by the crack-front support files of this module.

#include "Red/red_adj.h"
#include "Red/red_defs.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_parent.h"
#include "Utl/lst.h"

#include <cmath>
#include <vector>

struct LocBasis;

namespace crksup {

/// The geometry-level model, made current; null on an empty database.
inline Model *
geo_model()
{
  if (red_i_emptydb())
    return nullptr;
  red_setmodel(GEO_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return m && red_model_level(m) == GEO_MODEL ? m : nullptr;
}

/// Every face descriptor once, in ring order.
template <class F>
void
each_surface(F f)
{
  auto *first = reinterpret_cast<Fgeomdesc_attr *>(sas_g_surf(FIRST));
  Fgeomdesc_attr *d = first;
  for (long k = 0; d && k < (1L << 24); k++) {
    f(d);
    d = d->next;
    if (d == first)
      return;
  }
}

inline Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

inline GeoPoint
sub(const GeoPoint &a, const GeoPoint &b)
{
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline GeoPoint
add(const GeoPoint &a, const GeoPoint &b)
{
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline GeoPoint
scale(const GeoPoint &a, float s)
{
  return {a.x * s, a.y * s, a.z * s};
}
inline float
dot(const GeoPoint &a, const GeoPoint &b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline GeoPoint
cross(const GeoPoint &a, const GeoPoint &b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float
norm(const GeoPoint &a)
{
  return std::sqrt(dot(a, a));
}
inline float
dist(const GeoPoint &a, const GeoPoint &b)
{
  return norm(sub(a, b));
}
/// a / |a|; a zero vector stays zero.
inline GeoPoint
unit(const GeoPoint &a)
{
  const float n = norm(a);
  return n > 0 ? scale(a, 1.0f / n) : a;
}

using KeepLevel = RedKeepLevel;

/// The level of the current model (GEO when there is none).
Hchy_level cur_level();
void set_level(Hchy_level level);
GeoPoint xyz(Vertex *v);
/// Distinct edges at a vertex in the kernel's order; distinct faces at a vertex and around an
/// edge.
std::vector<Edge *> edges_at(Vertex *v);
std::vector<Face *> faces_at(Vertex *v);
std::vector<Face *> faces_on(Edge *e);
std::vector<Edge *> edges_of(Face *f);
void ends(Edge *e, Vertex **v1, Vertex **v2);
Vertex *other_end(Edge *e, Vertex *v);
bool has_end(Edge *e, Vertex *v);
/// The entities of the current model in ring order.
std::vector<Vertex *> level_vertices();
std::vector<Edge *> level_edges();
std::vector<Face *> level_faces();
/// Geometry-level entity of an entity of the current level (itself on the geometry level).
sasTopEntity geo_parent(Vertex *v);
sasTopEntity geo_parent(Edge *e);
sasTopEntity geo_parent(Face *f);
/// The mesh vertex under a geometry vertex, down the level links; null where a link is missing.
Vertex *mesh_vertex_of(Vertex *g);
/// Whether the geometry-level parent entity belongs to the crack object.
bool parent_in_crack(const sasTopEntity &p, OdcObject crk);
bool main_or_symm(DSentity s);
/// Main or symmetry face of the crack.
bool crack_face(Face *f, OdcObject crk);
Fgeomdesc_attr *surf_desc(Face *f);
/// The first point behind the front point pt that the crack-opening samplers read at: pt +- step
/// e1 moved onto *face, else onto the other crack faces through pt, else the chord circle of
/// radius step in the e1-e2 plane, else pt - step e1 beside any crack face. A point that lands
/// within *tol of pt is no guess. True with *guess, *face and *step set.
bool sample_guess(OdcObject obj,
                  GeoPoint *pt,
                  float *tol,
                  float *step,
                  Face **face,
                  LocBasis *triad,
                  GeoPoint *guess);

template <class T>
std::vector<T>
list_items(lstHandle l)
{
  std::vector<T> out;
  if (!l)
    return out;
  for (lstPos p = lstFIRST(l); p && p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr d = nullptr;
    lstRETRIEVE(l, p, &d);
    if (!d)
      break;
    out.push_back(*reinterpret_cast<T *>(d));
  }
  return out;
}
template <class T>
void
list_append(lstHandle l, T item)
{
  lstINSERT(l, reinterpret_cast<lstPtr>(&item), lstEND(l));
}

} // namespace crksup

#endif
