// Crack merging and crack-code removal: a crack's entities moved to another crack object, the
// sides or mates of given entities or of a whole crack cleared, and every code, mate and crack
// number of a crack removed on all five levels, leaving its entities ordinary ones.

#include "Red/red_crk.h"

#include "Red/red_genops_int.h"
#include "Red/red_hedit_int.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

namespace {

// A face whose crack code is gone no longer carries a crack on its surface.
void
clear_surface_flag_if_uncoded(Face *f)
{
  if (!sas_FaceIsPartOfCrk(f))
    sas_face(CLR_CRK_SURF, go_arg(f->a_ptr), 0, 0, 0);
}

void
side_off_face(Face *f)
{
  if (Face *m = sas_GetMateFace(f))
    sas_SetDSface(m, sNot);
  sas_SetDSface(f, sNot);
  clear_surface_flag_if_uncoded(f);
}

void
side_off_edge(Edge *e)
{
  if (Edge *m = sas_GetMateEdge(e))
    sas_SetDSedge(m, sNot);
  sas_SetDSedge(e, sNot);
}

void
side_off_vertex(Vertex *v)
{
  if (Vertex *m = sas_GetMateVt(v))
    sas_SetDSvt(m, sNot);
  sas_SetDSvt(v, sNot);
}

// The members of a ring listed from the entity and unlinked one by one.
template <class T, class Get, class Remove>
void
dissolve_ring(T *x, Get get_members, Remove remove)
{
  int count = 2;
  T **list = static_cast<T **>(utl_calloc(static_cast<size_t>(count), sizeof(T *)));
  if (!list)
    return;
  int n = count;
  get_members(x, nullptr, &n, &list);
  for (int i = 0; i < n; i++)
    if (list[i])
      remove(list[i]);
  utl_free(list);
}

void
codes_off(Vertex *v)
{
  sas_SetDCvt(v, vNot);
  sas_SetDSvt(v, sNot);
}
void
codes_off(Edge *e)
{
  sas_SetDCedge(e, eNot);
  sas_SetDSedge(e, sNot);
}
void
codes_off(Face *f)
{
  sas_SetDCface(f, fNot);
  sas_SetDSface(f, sNot);
}
void
mate_off(Vertex *v)
{
  sas_RemoveMateVt(v);
}
void
mate_off(Edge *e)
{
  sas_RemoveMateEdge(e);
}
void
mate_off(Face *f)
{
  sas_RemoveMateFace(f);
}

template <class T>
void
del_codes(T *x, T *mate)
{
  if (mate) {
    codes_off(mate);
    mate_off(mate);
    mate_off(x);
  }
  codes_off(x);
  mate_off(x);
}

Vertex *
mate_of(Vertex *v)
{
  return sas_GetMateVt(v);
}
Edge *
mate_of(Edge *e)
{
  return sas_GetMateEdge(e);
}
Face *
mate_of(Face *f)
{
  return sas_GetMateFace(f);
}

Sas_handler
geo_handler(Desc_type kind)
{
  return kind == VERTEX ? sas_geo_vertex : kind == EDGE ? sas_geo_edge : sas_geo_face;
}

// One GEO entity of the crack and its images: codes and mates removed on every level (the
// image's own mate on SDM and SRG when the GEO entity had none), boundary conditions emptied
// and crack numbers cleared on GEO.
template <class T>
void
uncode_down(Desc_type kind, T *x)
{
  red_setmodel(GEO_MODEL);
  T *mate = mate_of(x);
  del_codes(x, mate);
  geo_handler(kind)(CLEAR_BC, go_arg(x->a_ptr), 0, 0, 0);
  if (mate)
    geo_handler(kind)(CLEAR_BC, go_arg(mate->a_ptr), 0, 0, 0);
  T *img = x, *img_mate = mate;
  for (int lv = GEO; lv < MSH && img; lv++) {
    T *below = rh_child(lv, kind, img);
    T *below_mate = img_mate ? rh_child(lv, kind, img_mate) : nullptr;
    rh_level(lv + 1);
    if (!below)
      break;
    if (!mate && lv + 1 <= SRG)
      below_mate = mate_of(below);
    del_codes(below, below_mate);
    img = below;
    img_mate = mate ? below_mate : nullptr;
  }
  red_setmodel(GEO_MODEL);
}

} // namespace

int
red_ReplaceCrackNum(OdcObject crk_obj, OdcObject new_obj)
{
  for (Edge *e : rh_edges(GEO)) {
    if (!sas_EdgeIsPartOfCrkObj(e, crk_obj))
      continue;
    if (Edge *m = sas_GetMateEdge(e))
      sas_SetCrkGeoEdge(m, new_obj);
    sas_SetCrkGeoEdge(e, new_obj);
  }
  for (Face *f : rh_faces(GEO)) {
    if (!sas_FaceIsPartOfCrkObj(f, crk_obj))
      continue;
    if (Face *m = sas_GetMateFace(f))
      sas_SetCrkGeoFace(m, new_obj);
    sas_SetCrkGeoFace(f, new_obj);
  }
  return 1;
}

int
red_RemoveFaceSides(int n, Face **faces)
{
  for (int i = 0; i < n; i++)
    if (faces[i])
      side_off_face(faces[i]);
  return 1;
}

int
red_RemoveEdgeSides(int n, Edge **edges)
{
  for (int i = 0; i < n; i++)
    if (edges[i])
      side_off_edge(edges[i]);
  return 1;
}

int
red_RemoveCrackSides(OdcObject crk)
{
  // The vertices first: their crack object is read from edges whose sides are still set.
  for (Vertex *v : rh_verts(GEO))
    if (sas_VtIsPartOfCrkObj(v, crk))
      side_off_vertex(v);
  for (Edge *e : rh_edges(GEO))
    if (sas_EdgeIsPartOfCrkObj(e, crk))
      side_off_edge(e);
  for (Face *f : rh_faces(GEO))
    if (sas_FaceIsPartOfCrkObj(f, crk))
      side_off_face(f);
  return 1;
}

int
red_RemoveMates(OdcObject crk)
{
  for (Vertex *v : rh_verts(GEO)) {
    if (!sas_VtIsPartOfCrkObj(v, crk))
      continue;
    if (Vertex *m = sas_GetMateVt(v)) {
      sas_RemoveMateVt(m);
      sas_RemoveMateVt(v);
    } else if (sas_VtHasBranchMate(v)) {
      dissolve_ring(v, sas_VtGetBranchMates, sas_RemoveBranchVt);
    }
  }
  for (Edge *e : rh_edges(GEO)) {
    if (!sas_EdgeIsPartOfCrkObj(e, crk))
      continue;
    if (Edge *m = sas_GetMateEdge(e)) {
      sas_RemoveMateEdge(m);
      sas_RemoveMateEdge(e);
    } else if (sas_EdgeHasBranchMate(e)) {
      dissolve_ring(e, sas_EdgeGetBranchMates, sas_RemoveBranchEdge);
    }
  }
  for (Face *f : rh_faces(GEO)) {
    if (!sas_FaceIsPartOfCrkObj(f, crk))
      continue;
    if (Face *m = sas_GetMateFace(f)) {
      sas_RemoveMateFace(m);
      sas_RemoveMateFace(f);
    }
  }
  return 1;
}

void
red_DelVtCodes(Vertex *v, Vertex *mate)
{
  del_codes(v, mate);
}

void
red_DelEdgeCodes(Edge *e, Edge *mate)
{
  del_codes(e, mate);
}

void
red_DelFaceCodes(Face *f, Face *mate)
{
  del_codes(f, mate);
}

int
red_del_hier_crkcode(OdcObject crkobj)
{
  red_setmodel(GEO_MODEL);
  for (Vertex *v : rh_verts(GEO)) {
    red_setmodel(GEO_MODEL);
    if (sas_VtIsPartOfCrkObj(v, crkobj))
      uncode_down(VERTEX, v);
  }
  for (Edge *e : rh_edges(GEO)) {
    red_setmodel(GEO_MODEL);
    if (!sas_EdgeIsPartOfCrkObj(e, crkobj))
      continue;
    Edge *mate = sas_GetMateEdge(e);
    uncode_down(EDGE, e);
    if (mate)
      sas_RemoveCrkGeoEdge(mate);
    sas_RemoveCrkGeoEdge(e);
  }
  for (Face *f : rh_faces(GEO)) {
    red_setmodel(GEO_MODEL);
    if (!sas_FaceIsPartOfCrkObj(f, crkobj))
      continue;
    Face *mate = sas_GetMateFace(f);
    uncode_down(FACE, f);
    if (mate) {
      sas_RemoveCrkGeoFace(mate);
      sas_face(CLR_CRK_SURF, go_arg(mate->a_ptr), 0, 0, 0);
    }
    sas_RemoveCrkGeoFace(f);
    sas_face(CLR_CRK_SURF, go_arg(f->a_ptr), 0, 0, 0);
  }
  red_setmodel(GEO_MODEL);
  return 1;
}
