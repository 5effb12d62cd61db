#ifndef GBL_INT_H
#define GBL_INT_H

// Shared by the files of the command layer only.

#include "Geo/geo_defs.h"
#include "Odcp/odc_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"
#include "Sas/sas_geomdesc.h"

#include <cstdio>
#include <memory>
#include <vector>

/// Selections of the group and cohesive-surface pages (-1 when none is selected); kept with the
/// program state because every reset clears them.
struct GblPageSelection {
  int active_group_num;
  int active_cohsurf_num;
};

extern GblPageSelection gbl_page_selection;

/// Brackets a command: the current model level is the caller's again when it goes.
using GblKeepLevel = RedKeepLevel;

/// A file closed when its handle goes.
struct GblFileCloser {
  void operator()(FILE *fp) const
  {
    std::fclose(fp);
  }
};
using GblFile = std::unique_ptr<FILE, GblFileCloser>;

// ---- Access to the attribute records of entities ----

/// The geometry descriptor of a face or edge with its operation table; null without one.
Fgeomdesc_attr *gbl_face_desc(Face *f);
Egeomdesc_attr *gbl_edge_desc(Edge *e);
GeoPoint gbl_vertex_xyz(Vertex *v);
GeoSurfPar gbl_vu_uv(Vertexuse *vu);
/// The parameter box u_min, u_max, v_min, v_max of a face (zeros without a record).
void gbl_face_box(Face *f, float box[4]);
/// Puts the map point at p with surface parameters uv.
inline void
gbl_place(Map_pnt *m, const GeoPoint &p, const GeoSurfPar &uv)
{
  m->x = p.x;
  m->y = p.y;
  m->z = p.z;
  m->u = uv.u;
  m->v = uv.v;
}
/// The crack side is the other one (the second sheet of a crack).
bool gbl_is_other_side_face(Face *f);
bool gbl_is_other_side_edge(Edge *e);
bool gbl_is_other_side_vertex(Vertex *v);
/// The current model (null without one).
Model *gbl_current_model(void);
/// Walk bound of a ring of that kind: the number of ids the kernel has issued, plus one.
long gbl_walk_bound(Desc_type kind);
/// Display refresh after an edit of level L (0 GEO, 1 SDM, 2 SRG): only that level's object
/// while the default segment is open, else that object rebuilt with those of the lower levels.
void gbl_display_refresh(int level);
/// Sends an information text to the message hook.
void gbl_info(const char *text);
/// The number of resets of the program state so far (each one a new model).
unsigned gbl_vldrreset_count(void);

/// Calls fn(x) for each member of the current model's ring of faces, edges, vertices or
/// regions from its entry, once round, stopping on a null step or when fn returns false.
template <class T, class Fn>
void
gbl_each(T *first, T *(*next)(T *), Desc_type kind, Fn fn)
{
  const long bound = gbl_walk_bound(kind);
  T *x = first;
  for (long k = 0; x && k < bound; k++) {
    if (!fn(x))
      return;
    x = next(x);
    if (x == first)
      return;
  }
}

inline Face *
gbl_next_face(Face *f)
{
  return f->f_next;
}
inline Edge *
gbl_next_edge(Edge *e)
{
  return e->e_next;
}
inline Vertex *
gbl_next_vertex(Vertex *v)
{
  return v->v_next;
}
inline Region *
gbl_next_region(Region *r)
{
  return r->mr_next;
}

template <class Fn>
void
gbl_each_face(Fn fn)
{
  Model *m = gbl_current_model();
  if (m)
    gbl_each(m->mf_ptr, gbl_next_face, FACE, fn);
}
template <class Fn>
void
gbl_each_edge(Fn fn)
{
  Model *m = gbl_current_model();
  if (m)
    gbl_each(m->me_ptr, gbl_next_edge, EDGE, fn);
}
template <class Fn>
void
gbl_each_vertex(Fn fn)
{
  Model *m = gbl_current_model();
  if (m)
    gbl_each(m->mv_ptr, gbl_next_vertex, VERTEX, fn);
}
template <class Fn>
void
gbl_each_region(Fn fn)
{
  Model *m = gbl_current_model();
  if (m)
    gbl_each(m->mr_ptr, gbl_next_region, REGION, fn);
}
/// The face geometry descriptors in ring order (newest first), once round.
template <class Fn>
void
gbl_each_surface(Fn fn)
{
  auto *first = reinterpret_cast<Fgeomdesc_attr *>(sas_g_surf(FIRST));
  Fgeomdesc_attr *d = first;
  for (long k = 0; d && k < (1L << 24); k++) {
    if (!fn(d))
      return;
    d = d->next;
    if (d == first)
      return;
  }
}

struct DgbCrkOpt;
/// The all-fronts SIF options of the crack page, filled with their defaults on first use.
DgbCrkOpt *gbl_crk_options_use(void);
/// The SIFs of every solid front with the options, each front's block appended to fp; 0 when
/// any front failed (the others are still handled), 1 otherwise (also without fronts).
int gbl_crk_dump_sifs(FILE *fp, DgbCrkOpt *opt);

/// Names the front whose fit the crack page's fit dialog shows.
void gbl_crk_show_set(OdcObject crk, Edge *edge);

/// The main-side faces of a crack on a level (empty for none).
std::vector<Face *> gbl_crk_main_faces(OdcObject crk, Hchy_level level);

#endif
