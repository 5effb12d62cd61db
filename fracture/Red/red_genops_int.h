#ifndef RED_GENOPS_INT_H
#define RED_GENOPS_INT_H

// Shared by the editing operations of one level and of the level hierarchy only: attribute
// requests on vertex-use parameter records, positions and crack codes, and the walks around
// edges that they repeat.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_edit_int.h"
#include "Red/red_genops.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"

#include <cstdint>

inline Sas_arg
go_arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

inline void
go_set_xyz(Vertex *v, float x, float y, float z)
{
  GeoPoint p{x, y, z};
  sas_vertex(SET_XYZ, go_arg(v->a_ptr), go_arg(&p), 0, 0);
}
inline GeoPoint
go_xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  if (v && v->a_ptr)
    sas_vertex(GET_XYZ, go_arg(v->a_ptr), go_arg(&p), 0, 0);
  return p;
}

/// The (u, v) of a use; zeros without a record.
inline GeoSurfPar
go_uv(const Vertexuse *vu)
{
  GeoSurfPar p{0, 0};
  if (vu && vu->a_ptr)
    sas_vertexuse(GET_UV, go_arg(vu->a_ptr), go_arg(&p), 0, 0);
  return p;
}
/// Releases the use's parameter record (one reference), if it has one.
inline void
go_vu_release(Vertexuse *vu)
{
  if (vu && vu->a_ptr) {
    sas_vertexuse(DELETE, go_arg(vu->a_ptr), 0, 0, 0);
    vu->a_ptr = nullptr;
  }
}
/// A fresh record with (u, v) on the use, replacing the one it had.
inline void
go_vu_new(Vertexuse *vu, float u, float v)
{
  go_vu_release(vu);
  vu->a_ptr = sas_vertexuse(INSTANCE, go_arg(vu), 0, 0, 0);
  GeoSurfPar p{u, v};
  sas_vertexuse(SET_UV, go_arg(vu->a_ptr), go_arg(&p), 0, 0);
}
/// The use takes a reference to the record of src (its own is released).
inline void
go_vu_share(Vertexuse *vu, Vertexuse *src)
{
  if (vu && src && vu != src)
    sas_vertexuse(CPY_VU_ATTR, go_arg(vu), go_arg(src), 0, 0);
}

inline int
go_ecode(Edge *e)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_edge(GET_FRAC_CODE, go_arg(e->a_ptr), 0, 0, 0)));
}
inline void
go_set_ecode(Edge *e, int code)
{
  sas_edge(SET_FRAC_CODE, go_arg(e->a_ptr), code, 0, 0);
}
inline void
go_set_vcode(Vertex *v, int code)
{
  sas_vertex(SET_FRAC_CODE, go_arg(v->a_ptr), code, 0, 0);
}
inline void
go_set_fcode(Face *f, int code)
{
  sas_face(SET_FRAC_CODE, go_arg(f->a_ptr), code, 0, 0);
}
/// 1 when the face lies on a symmetric crack side.
inline int
go_symm_face(Face *f)
{
  return f && f->a_ptr && sas_face(TST_SYMM_CRKSIDE, go_arg(f->a_ptr), 0, 0, 0) != nullptr;
}
/// The orientation of the face's first face use.
inline Orient
go_face_orient(Face *f)
{
  return f && f->ffu_ptr ? f->ffu_ptr->orientation : UNSPECIFIED;
}

/// A wire edge: its reference use hangs in a shell.
inline bool
go_wire(const Edge *e)
{
  return e && e->eeu_ptr && e->eeu_ptr->upptr == SHELL;
}
/// A vertex alone in a shell.
inline bool
go_shell_vertex(const Vertex *v)
{
  return v && v->vvu_ptr && v->vvu_ptr->upptr == SHELL;
}
/// A vertex alone in a loop: its only uses are vertex-loop uses.
inline bool
go_loop_vertex(const Vertex *v)
{
  return v && v->vvu_ptr && v->vvu_ptr->upptr == LOOPUSE;
}

/// (1 - t) a + t b.
inline GeoSurfPar
go_mix(GeoSurfPar a, GeoSurfPar b, float t)
{
  return GeoSurfPar{(1.0f - t) * a.u + t * b.u, (1.0f - t) * a.v + t * b.v};
}
/// The face geometry descriptor of f, or null.
inline Fgeomdesc_attr *
go_fdesc(Face *f)
{
  return f && f->a_ptr ? reinterpret_cast<Fgeomdesc_attr *>(
                             sas_face(GET_F_GEOMDESC, go_arg(f->a_ptr), 0, 0, 0))
                       : nullptr;
}
/// Every other use of v takes a reference to the record of src.
void go_share_all(Vertex *v, Vertexuse *src);

/// The loop of f that holds a use of v, or null.
Loop *go_loop_of(Vertex *v, Face *f);
/// The parameter box of a face recomputed from its uses and stored.
void go_refresh_box(Face *f);
/// After a new loop nl cut face `cut` off cf (still bounded by const_loop): cf's other loops
/// inside nl move to cut, both boxes are renewed, and on a symmetric side cut gets code 1.
void go_after_cut(Face *cf, Face *cut, Loop *const_loop, Loop *nl, bool symm);

/// Appends f to a face list, growing it; false when no memory could be had.
bool go_append_face(Red_face_list *list, int *count, Face *f);
/// The map point halfway between a and b in (u, v), with a's face and tolerances.
Map_pnt go_midpoint(const Map_pnt &a, const Map_pnt &b);
/// The refusals of an edge insertion at its ends, in their order: an edge joining two found
/// ends (EXIST_AMNFE_EDGE, *newe that edge), a new end too close to an edge
/// (TOO_AMNFE_CLOSEEDGE) or off the face cf (NOT_AMNFE_SAMEFACE); 1 when none applies.
int go_manife_ends_free(Map_pnt *coords, int *found_verts, Vertex **verts, Face *cf, Edge **newe);
/// Whether the edge has exactly two faces on one geometry descriptor.
bool go_one_surface(Edge *e);
/// The (u, v) of the uses of nv, just split off e from its origin at ratio_uv: one record for
/// all its uses on one surface, else one per face.
void go_split_parcoords(Edge *e, Vertex *nv, float ratio_uv, bool one_surface);
/// The far end of e_del from v_surv when it has exactly two edges (a merge can squeeze it
/// out), else null.
Vertex *go_merge_far(Edge *e_del, Vertex *v_surv);
/// Before e_del is squeezed towards v_surv: the uses at its far end share the records of the
/// surviving end, so that the surviving edge keeps v_surv's (u, v).
void go_merge_share(Edge *e_del, Vertex *v_surv);

#endif
