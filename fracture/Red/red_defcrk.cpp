// Crack codes defined directly: the category and side the crack-definition commands give one
// picked face, edge or vertex (and its crack mate) on every level, and the symmetric crack
// codes of a face in a plane of symmetry with its uncoded edges and vertices.

#include "Red/red_defcrk.h"

#include "Red/red_adj.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit.h"
#include "Red/red_hedit_int.h"
#include "Red/red_orient.h"
#include "Sas/sas_fraccode.h"

#include <cstddef>
#include <vector>

namespace {

constexpr int kKeep = -1;
constexpr int kSymmCode = 1; // category 1 (fSurf, eSurf, vSurf), side byte 0

// The category and side accessors of one entity kind.
template <class T> struct Codes;
template <> struct Codes<Face> {
  static constexpr Desc_type kind = FACE;
  static void category(Face *f, int c)
  {
    sas_SetDCface(f, static_cast<DCface>(c));
  }
  static void side(Face *f, int s)
  {
    sas_SetDSface(f, static_cast<DSentity>(s));
  }
  static Face *mate(Face *f)
  {
    return sas_GetMateFace(f);
  }
};
template <> struct Codes<Edge> {
  static constexpr Desc_type kind = EDGE;
  static void category(Edge *e, int c)
  {
    sas_SetDCedge(e, static_cast<DCedge>(c));
  }
  static void side(Edge *e, int s)
  {
    sas_SetDSedge(e, static_cast<DSentity>(s));
  }
  static Edge *mate(Edge *e)
  {
    return sas_GetMateEdge(e);
  }
};
template <> struct Codes<Vertex> {
  static constexpr Desc_type kind = VERTEX;
  static void category(Vertex *v, int c)
  {
    sas_SetDCvt(v, static_cast<DCvt>(c));
  }
  static void side(Vertex *v, int s)
  {
    sas_SetDSvt(v, static_cast<DSentity>(s));
  }
  static Vertex *mate(Vertex *v)
  {
    return sas_GetMateVt(v);
  }
};

// The side the crack mate takes: the other one of a two-sided crack; no side and the
// symmetric side (both stored as side byte 0) stay as they are.
int
mirrored(int side)
{
  switch (side) {
  case sMain:
    return sOther;
  case sOther:
    return sMain;
  default:
    return side;
  }
}

template <class T>
void
write(T *x, int category, int side)
{
  if (!x)
    return;
  if (category != kKeep)
    Codes<T>::category(x, category);
  if (side != kKeep)
    Codes<T>::side(x, side);
}

// The entity and its mate on GEO, then their images level by level; GEO is left current.
template <class T>
void
define(T *geo, int category, int side)
{
  constexpr Desc_type kind = Codes<T>::kind;
  const int mate_side = mirrored(side);
  T *x = geo, *m = Codes<T>::mate(geo);
  for (int lv = GEO; lv <= MSH && x; lv++) {
    rh_level(lv);
    write(x, category, side);
    write(m, category, mate_side);
    if (lv == MSH)
      break;
    x = rh_child(lv, kind, x);
    m = m ? rh_child(lv, kind, m) : nullptr;
  }
  red_setmodel(GEO_MODEL);
}

} // namespace

int
red_def_crkface(Face *ft, int category, int side)
{
  if (!ft)
    return 1;
  red_setmodel(GEO_MODEL);
  red_d_sdmarea(ft);
  define(ft, category, side);
  if (!sas_FaceIsPartOfCrk(ft))
    sas_face(CLR_CRK_SURF, go_arg(ft->a_ptr), 0, 0, 0);
  return 1;
}

int
red_def_crkedge(Edge *et, int category, int side)
{
  if (!et)
    return 1;
  red_setmodel(GEO_MODEL);
  red_sqz_hge(et);
  define(et, category, side);
  red_SubdivGeoEdge(et);
  red_setmodel(GEO_MODEL);
  return 1;
}

int
red_def_crkvert(Vertex *vt, int category, int side)
{
  if (vt)
    define(vt, category, side);
  red_setmodel(GEO_MODEL);
  return 1;
}

void
red_SetSymCrackCodes(Face *face, int level, OdcObject crk)
{
  if (!face || !face->a_ptr)
    return;
  go_set_fcode(face, kSymmCode);
  if (level == 0) {
    sas_SetCrkGeoFace(face, crk);
    sas_face(SET_CRK_SURF, go_arg(face->a_ptr), 0, 0, 0);
  }
  for (Edge *e : red_face_edges(face)) {
    if (!e || !e->a_ptr || sas_EdgeIsPartOfCrk(e))
      continue;
    go_set_ecode(e, kSymmCode);
    if (level == 0)
      sas_SetCrkGeoEdge(e, crk);
  }
  for (Vertex *v : red_face_vertices(face))
    if (v && v->a_ptr && !sas_VtIsPartOfCrk(v))
      go_set_vcode(v, kSymmCode);
}
