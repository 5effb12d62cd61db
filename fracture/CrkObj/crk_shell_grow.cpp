// Growth and topology edits of a shell crack: a tip extended across mesh faces by an angle and
// increment from the growth dialog, a tip grown along picked edges, the proposed increment
// shown, two cracks merged at a common tip, and the crack glued shut and removed.

#include "CrkObj/crk_shell.h"
#include "CrkObj/crk_sup_int.h"

#include "Dgb/dgb_Message.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_map.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_defcrk.h"
#include "Red/red_gluehier.h"
#include "Red/red_hedit.h"
#include "Red/red_incl.h"
#include "Red/red_orient.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using crksup::geo_model;

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// The coordinates come from the geometry attribute of the vertex; a null vertex gives the origin.
GeoPoint
coords(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  if (v)
    sas_vertex(GET_XYZ, arg(v->a_ptr), arg(&p), 0, 0);
  return p;
}

float
distance(const GeoPoint &a, const GeoPoint &b)
{
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

// Vertices are passed here as well as edges and both are read through the Edge layout, so the two
// types must keep cnt at the same place.
bool
alive(const void *d)
{
  // A freed descriptor keeps its memory in the pool with its id negated.
  return d && static_cast<const Edge *>(d)->cnt > 0;
}

// Copies a circular list into a vector, empty for a null first. A caller can then delete members
// while looping, which would break a walk along the links, but it must test later entries with
// alive().
template <class T>
std::vector<T *>
ring(T *first, T *T::*next)
{
  std::vector<T *> out;
  for (T *x = first; x; x = x->*next == first ? nullptr : x->*next)
    out.push_back(x);
  return out;
}

// The face of the first use of e that lies in a loop.
Face *
loop_face(Edge *e)
{
  // FIRST starts the enumeration and NEXT continues it, so the count of uses bounds the loop. Uses
  // that do not belong to a loop have no face and are passed over; null means no use had one.
  int n = 0;
  red_g_neue(e, &n);
  Edgeuse *eu = nullptr;
  red_g_eue(e, FIRST, &eu);
  for (int i = 0; i < n && eu; i++) {
    if (eu->upptr == LOOPUSE && eu->up.eulu_ptr && eu->up.eulu_ptr->lufu_ptr)
      return eu->up.eulu_ptr->lufu_ptr->fuf_ptr;
    red_g_eue(e, NEXT, &eu);
  }
  return nullptr;
}

// One display serves the whole program. While both functions are null, showing and taking down do
// nothing.
ShellCrkIncDisplay inc_display = {nullptr, nullptr};

// Only the four factors are dropped. T, rc and the toughness values stay, so the growth dialog
// offers them again at the new tip.
void
clear_end(ShellCrkPart *p, int end)
{
  p->par_exists[end] = 0;
  p->frac_par[end].KI = p->frac_par[end].KII = 0.0f;
  p->frac_par[end].k1 = p->frac_par[end].k2 = 0.0f;
}

// ---- One extension step

// The point p mapped onto a GEO face within tol (mp[1]) that the tip shares (mp[0]).
bool
PtOnFace(Vertex *tip, GeoPoint p, float tol, Map_pnt mp[2])
{
  // The tolerance and point are passed on by address, but as local copies, so the caller's values
  // cannot change. Both tests must pass: the point lies on a face, and the tip shares that face.
  if (!gbl_clstpt_face(GEO, &tol, &p, &mp[1], 0))
    return false;
  return gbl_chk_cmnfacevpt(tip, &mp[1], &mp[0]) != 0;
}

bool
ScaleStepToBdry(Vertex *tip, GeoPoint target, Map_pnt mp[2], bool *scaled_back)
{
  const float tol = mp[0].c_tol;
  const GeoPoint at = coords(tip);
  const float b = 0.01f * distance(at, target);
  auto point = [&](float t) {
    return GeoPoint{at.x + t * (target.x - at.x), at.y + t * (target.y - at.y),
                    at.z + t * (target.z - at.z)};
  };
  bool found;
  if (PtOnFace(tip, target, tol, mp)) {
    *scaled_back = false;
    found = true;
  } else {
    *scaled_back = true;
    // Bisection on the fraction of the step: lo is on a face shared with the tip, starting at the
    // tip itself, and hi is not. With the face ending at 0.6, the probes 0.5, 0.75, 0.625 and
    // 0.5625 move lo to 0.5, then hi to 0.75 and 0.625, then lo to 0.5625.
    float lo = 0.0f, hi = 1.0f;
    // At least one halving; 60 of them reach the float resolution of any step.
    for (int i = 0; i < 60; i++) {
      const float mid = 0.5f * (lo + hi);
      if (PtOnFace(tip, point(mid), tol, mp))
        lo = mid;
      else
        hi = mid;
      if (hi - lo <= b)
        break;
    }
    // The last probe may have been a miss at hi, so the map points are computed again at lo before
    // they are used.
    found = PtOnFace(tip, point(lo), tol, mp);
  }
  // The new edge starts at the existing tip vertex, while its other end is not tied to one.
  mp[0].vt = tip;
  mp[1].vt = nullptr;
  return found;
}

bool
ExtendCrkToFaceBdry(OdcObject crk,
                    Vertex *tip,
                    GeoPoint target,
                    float tol,
                    Vertex **new_vt,
                    bool *scaled_back,
                    OdcBool *is_tip)
{
  // The crack's info shows nothing: the failures are echoed instead.
  Map_pnt mp[2] = {};
  // The tolerance travels in mp[0]; ScaleStepToBdry reads it before the mapping overwrites that
  // entry.
  mp[0].c_tol = tol;
  if (!ScaleStepToBdry(tip, target, mp, scaled_back)) {
    utl_echo_printf("Could not scale step back to bdry of face\n");
    return false;
  }
  Edgeuse *eu = nullptr;
  // A shortened step has to end at the boundary of its face, where the next pass goes on. A step
  // that reached the target may end inside the face and is not tested.
  if (*scaled_back && !red_i_proxfbdry(&mp[1], mp[1].face, &eu)) {
    utl_echo_printf("Excessive curvature along projected path.\n");
    return false;
  }
  red_setmodel(GEO_MODEL);
  Edge *e = nullptr;
  Face *cut = nullptr;
  if (red_a_ge(mp, &e, &cut) != 1 || !e) {
    utl_echo_printf("red_a_ge() returned FALSE\n");
    return false;
  }
  red_setmodel(GEO_MODEL);
  Vertex *v0 = nullptr, *v1 = nullptr;
  red_g_ve(e, &v0, &v1);
  // The direction of the new edge is not assumed: the far vertex is the one that is not the tip.
  Vertex *far = v0 == tip ? v1 : v0;
  const int nf = red_g_nfe_unique(e);
  std::vector<Face *> faces(static_cast<size_t>(nf > 0 ? nf : 1), nullptr);
  if (nf > 0)
    red_g_f_on_e(e, faces.data(), nf);
  OdcBool t0 = 1, t1 = 1;
  // The tip goes in as the begin vertex and the far one as the end vertex, so t1 tells whether the
  // crack still has a tip at the far end. The outputs are set only after the tear has succeeded.
  if (!red_ncl_shellcrk(crk, 1, &e, nf, faces.data(), tip, far, &t0, &t1)) {
    utl_echo_printf("red_ncl_shellcrk() returned FALSE\n");
    return false;
  }
  red_setmodel(GEO_MODEL);
  *new_vt = far;
  *is_tip = t1;
  return true;
}

} // namespace

void
crk_shell_set_inc_display(const ShellCrkIncDisplay *display)
{
  inc_display = display ? *display : ShellCrkIncDisplay{nullptr, nullptr};
}

void
ShellCrkTakeDownInc(ShellCrkPart *p)
{
  // With neither a segment nor a button in the record there is nothing to remove, so the call may
  // be made at times when no increment is shown.
  if (p && (p->seg_inc || p->finish_data) && inc_display.take_down)
    inc_display.take_down(p);
}

int
ShellCrk_Alter_help(DgbShellCrkProp *prop)
{
  if (!prop)
    return 0;
  float angle = 0.0f;
  // Serves both as the dialog's action and as the first prediction in ProjPt. If no angle can be
  // predicted, prop_angle keeps its value.
  if (OdcSendMsg(prop->obj, "sigMaxAngle", OdcPtrToArg(prop), OdcPtrToArg(&angle), 0, 0, 0, 0)) {
    prop->prop_angle = angle;
    return 1;
  }
  utl_echo_printf("Cannot predict prop. angle from sigMax Theory.\n");
  return 0;
}

bool
ProjPt(OdcObject crk, Vertex *tip, GeoPoint *target)
{
  ShellCrkPart *p = ShellCrkData(crk);
  const int end = EndNumOfVt(crk, tip);
  if (!p || end < 0 || !target)
    return false;
  FracParam &f = p->frac_par[end];
  DgbShellCrkProp rec{};
  rec.obj = crk;
  rec.v_tip = reinterpret_cast<char *>(tip);
  rec.sif_KI = f.KI;
  rec.sif_KII = f.KII;
  rec.sif_k1 = f.k1;
  rec.sif_k2 = f.k2;
  rec.T = f.T;
  rec.rc = f.rc;
  rec.KIc1 = f.KIc1;
  rec.KIc2 = f.KIc2;
  // The dialog opens with these start values each time: exponent 2, straight ahead, increment 1.
  // The angle is replaced below only if the end has current factors.
  rec.nexp = 2.0f;
  rec.prop_angle = 0.0f;
  rec.crack_inc = 1.0f;
  if (p->par_exists[end])
    ShellCrk_Alter_help(&rec);
  if (!DgbBlockingShellCrk(&rec, ShellCrk_Alter_help))
    return false;
  // After acceptance only rc and the two toughness values are kept for the next step; changed
  // factors or T in the dialog do not reach the record. Cancel leaves the record untouched.
  f.rc = rec.rc;
  f.KIc1 = rec.KIc1;
  f.KIc2 = rec.KIc2;
  utl_echo_printf("Prop Angle = %g \n", rec.prop_angle);
  sgCoordSys sys{};
  OdcSendMsg(crk, "tipCoordSys", OdcPtrToArg(tip), OdcPtrToArg(&sys), 0, 0, 0, 0);
  const GeoPoint at = coords(tip);
  utl_echo_printf("Crack Tip Locations %g  %g  %g\n", at.x, at.y, at.z);
  GeoPoint dir{0, 0, 0};
  const float angle = rec.prop_angle;
  // The direction is the tip's n1 axis turned about n3 by the angle in degrees. With the tip at
  // (2, 0, 0), n1 along x, angle 0 and increment 0.5, the target is (2.5, 0, 0).
  GeoRotateAxis(&sys.n3, &angle, &sys.n1, &dir);
  *target = {at.x + rec.crack_inc * dir.x, at.y + rec.crack_inc * dir.y,
             at.z + rec.crack_inc * dir.z};
  return true;
}

OdcReturnVal
ShellShowGrowthInc(ODC_METHOD_PARAMS)
{
  ShellCrkPart *p = ShellCrkData(self);
  auto *tip = static_cast<Vertex *>(OdcArgToPtr(a1));
  GeoPoint target{};
  // The dialog comes first, so a Cancel leaves an increment that is already shown in place.
  if (!p || !ProjPt(self, tip, &target))
    return 0;
  // An increment still shown goes first.
  ShellCrkTakeDownInc(p);
  if (inc_display.show)
    inc_display.show(p, tip, &target);
  return 1;
}

OdcReturnVal
ShellExtend(ODC_METHOD_PARAMS)
{
  ShellCrkPart *p = ShellCrkData(self);
  auto *tip = static_cast<Vertex *>(OdcArgToPtr(a1));
  const int tip_end = EndNumOfVt(self, tip);
  // Only a tip can be extended: the other kind of end lies on the free boundary.
  if (!p || tip_end < 0 || !p->is_tip[tip_end])
    return 0;
  // The opposite end does not move, which makes it the fixed start for recoding the sides after
  // the growth.
  const int far_end = tip_end == 0 ? 1 : 0;
  float l0 = 0.0f, l1 = 0.0f;
  OdcSendMsg(self, "crackLength", OdcPtrToArg(&l0), 0, 0, 0, 0, 0);
  GeoPoint target{};
  if (!ProjPt(self, tip, &target))
    return 0;
  red_setmodel(GEO_MODEL);
  // The tolerance is 5% of the full step, 0.1 for a step of 2, and stays the same in all passes
  // even though the remaining distance shrinks.
  const float tol = 0.05f * distance(coords(tip), target);
  Vertex *cur = tip;
  OdcBool is_tip = 1;
  bool scaled = false;
  // Each pass crosses one face; a step cannot cross more faces than the model has edges.
  Model *m = geo_model();
  const size_t bound = m ? ring(m->me_ptr, &Edge::e_next).size() + 1 : 1;
  bool failed = false;
  for (size_t pass = 0; pass < bound; pass++) {
    Vertex *next = nullptr;
    // Each pass starts at the vertex the last one reached and heads for the same target. The loop
    // ends when the target is reached unshortened or the far vertex is no longer a tip.
    if (!ExtendCrkToFaceBdry(self, cur, target, tol, &next, &scaled, &is_tip)) {
      failed = true;
      break;
    }
    cur = next;
    if (!scaled || !is_tip)
      break;
  }
  // Not even the first pass moved the tip, so the record is left as it was.
  if (cur == tip)
    return 0;
  // A pass that fails after others tore their faces leaves those edges in the crack: the end
  // moves to the last vertex reached all the same, so that the record matches the model, and
  // the extension answers 0.
  SetEndInfo(self, tip_end, cur, is_tip);
  if (!UpdateSides(self, far_end))
    return 0;
  // UpdateSides works through several levels, and UpdateFSlinks writes to the current one, so GEO
  // is made current between them.
  red_setmodel(GEO_MODEL);
  UpdateFSlinks(self);
  clear_end(p, tip_end);
  // The new length is measured after the end and sides are updated, since the walk depends on
  // them. Going from 3.0 to 3.5 reports 0.5.
  OdcSendMsg(self, "crackLength", OdcPtrToArg(&l1), 0, 0, 0, 0, 0);
  utl_echo_printf("ShellCrk.Extend():  The crack was grown by surface distance of %f\n", l1 - l0);
  return failed ? 0 : 1;
}

OdcReturnVal
ShellGrow(ODC_METHOD_PARAMS)
{
  ShellCrkPart *p = ShellCrkData(self);
  auto *d = static_cast<ShellCrkDsc *>(OdcArgToPtr(a1));
  if (!p || !d)
    return 0;
  // The request must start or end at a tip of this crack; checked before anything is torn.
  auto tip_end = [&](Vertex *v) {
    const int e = EndNumOfVt(self, v);
    return e >= 0 && p->is_tip[e];
  };
  if (!tip_end(d->v_begin) && !tip_end(d->v_end))
    return 0;
  OdcBool t0 = 1, t1 = 1;
  // A refused tear leaves both flags as they were set here: no end may move then.
  const int torn = red_ncl_shellcrk(self, d->n_edges, d->edges, d->n_faces, d->faces, d->v_begin,
                                    d->v_end, &t0, &t1);
  red_setmodel(GEO_MODEL);
  if (!torn)
    return 0;
  // The request may run in either direction. The end the tear reports as a tip is the new tip, and
  // the opposite vertex is the old one: t0 = 0 and t1 = 1 mean growth from v_begin to v_end. If
  // both flags are set, the t0 case overrides.
  Vertex *growing = nullptr, *new_tip = nullptr;
  OdcBool flag = 0;
  if (t1) {
    growing = d->v_begin;
    new_tip = d->v_end;
    flag = t1;
  }
  if (t0) {
    growing = d->v_end;
    new_tip = d->v_begin;
    flag = t0;
  }
  const int end = EndNumOfVt(self, growing);
  if (!growing || end < 0 || !p->is_tip[end])
    return 0;
  // The end that did not grow is the start of the side walk.
  const int base = end == 1 ? 0 : 1;
  SetEndInfo(self, end, new_tip, flag);
  if (!UpdateSides(self, base))
    return 0;
  red_setmodel(GEO_MODEL);
  UpdateFSlinks(self);
  clear_end(p, end);
  return 1;
}

OdcReturnVal
ShellMerge(ODC_METHOD_PARAMS)
{
  const auto other = static_cast<OdcObject>(a1);
  auto *this_v = static_cast<Vertex *>(OdcArgToPtr(a2));
  auto *other_v = static_cast<Vertex *>(OdcArgToPtr(a3));
  ShellCrkPart *p = ShellCrkData(self);
  ShellCrkPart *q = ShellCrkData(other);
  if (!p || !q || other == self)
    return 0;
  const int e1 = EndNumOfVt(self, this_v), e2 = EndNumOfVt(other, other_v);
  // Cracks can only be joined tip to tip; an end on the free boundary is refused.
  if (e1 < 0 || e2 < 0 || !p->is_tip[e1] || !q->is_tip[e2])
    return 0;
  // The joined crack takes over the other crack's opposite end: if its end 0 is at the joint, its
  // end 1 becomes end e1 here. Vertex and flag are copied now because the other record is freed
  // before the sides are recoded.
  const int far = e2 != 1 ? 1 : 0;
  Vertex *far_v = q->end_vt[far];
  const OdcBool far_tip = q->is_tip[far];
  SetEndInfo(self, e1, far_v, far_tip);
  OdcSendMsg(other, "free", 0, 0, 0, 0, 0, 0);
  UpdateSides(self, e1 != 1 ? 1 : 0);
  redPushModel();
  red_setmodel(GEO_MODEL);
  UpdateFSlinks(self);
  redPopModel();
  clear_end(p, e1);
  return 1;
}

OdcReturnVal
ShellDeleteCrack(ODC_METHOD_PARAMS)
{
  Model *m = geo_model();
  if (!m || !ShellCrkData(self))
    return 0;
  // A branch cannot be glued back: refused before any change.
  for (Vertex *v : ring(m->mv_ptr, &Vertex::v_next))
    if (sas_VtIsPartOfCrkObj(v, self) && sas_VtHasBranchMate(v))
      return 0;
  for (Edge *e : ring(m->me_ptr, &Edge::e_next))
    if (sas_EdgeIsPartOfCrkObj(e, self) && sas_EdgeHasBranchMate(e))
      return 0;

  for (Edge *e : ring(m->me_ptr, &Edge::e_next)) {
    if (!alive(e) || !sas_EdgeIsPartOfCrkObj(e, self))
      continue;
    // The first try spares faces that are part of a crack; the second clears those too. GEO is set
    // again after each face because the next step needs that level.
    auto clear_faces = [&](bool crack_too) {
      const int nf = red_g_nfe_unique(e);
      std::vector<Face *> around(static_cast<size_t>(nf > 0 ? nf : 1), nullptr);
      if (nf > 0)
        red_g_f_on_e(e, around.data(), nf);
      for (Face *f : around)
        if (f && (crack_too || !sas_FaceIsPartOfCrk(f))) {
          red_d_sdmarea(f);
          red_setmodel(GEO_MODEL);
        }
    };
    clear_faces(false);
    if (red_sqz_hge(e) == 1) {
      red_setmodel(GEO_MODEL);
      continue;
    }
    uikglobal.gbl_message(Info, "Failed to squeeze a geometry edge.\n");
    uikglobal.gbl_message(Info, "Automatically trying again. If it fails,\n");
    uikglobal.gbl_message(Info, "delete extra edges and vertices, then try again.\n");
    red_setmodel(GEO_MODEL);
    clear_faces(true);
    if (red_sqz_hge(e) != 1)
      return 0;
    red_setmodel(GEO_MODEL);
  }

  for (Vertex *v : ring(m->mv_ptr, &Vertex::v_next)) {
    if (!v->a_ptr || !sas_VtIsPartOfCrkObj(v, self))
      continue;
    // Vertices on the other side are passed over unless they are front or mixed boundary ones. The
    // question is asked once: Ok, label 0, leaves the loop.
    const DCvt c = sas_GetDCvt(v);
    if (sas_GetDSvt(v) != sMain && c != vFrntBdry && c != vMixedBdry)
      continue;
    if (!sas_geo_vertex(TST_SPLIT_GV, arg(v->a_ptr), 0, 0, 0))
      continue;
    uikglobal.gbl_message(Caution, "Trouble deleting crack.");
    const char *lines[] = {"Crack might not be deleted properly",
                           "and could corrupt the model. Continue?", nullptr};
    const char *labels[] = {"Ok", "Cancel", nullptr};
    if (DgbBlockingMessage(lines, labels) != 0)
      return 1;
    break;
  }

  // The pairs are collected before the gluing, which changes the mates they are chosen by. Taking
  // just the main side lists each pair once.
  std::vector<Vertex *> verts;
  std::vector<Edge *> edges;
  for (Vertex *v : ring(m->mv_ptr, &Vertex::v_next))
    if (sas_VtIsPartOfCrkObj(v, self) && sas_GetMateVt(v) && sas_GetDSvt(v) == sMain)
      verts.push_back(v);
  for (Edge *e : ring(m->me_ptr, &Edge::e_next))
    if (sas_EdgeIsPartOfCrkObj(e, self) && sas_GetMateEdge(e) && sas_GetDSedge(e) == sMain)
      edges.push_back(e);

  // Vertices go before edges, so that the two edges of a pair already share their ends when they
  // are joined. Life and mate are tested again because an earlier glue may have used them up.
  for (Vertex *v : verts)
    if (alive(v) && sas_GetMateVt(v)) {
      red_glue_gv(v, sas_GetMateVt(v));
      red_setmodel(GEO_MODEL);
    }
  for (Edge *e : edges) {
    Edge *mate = alive(e) ? sas_GetMateEdge(e) : nullptr;
    if (!mate)
      continue;
    // Each edge is given with the face on its own side, so the glue knows the two faces that are
    // to meet there.
    red_glue_ge(e, mate, loop_face(e), loop_face(mate));
    red_setmodel(GEO_MODEL);
  }
  red_setmodel(GEO_MODEL);
  // The crack codes are cleared by the object's handle, so this has to come before the object is
  // freed.
  red_del_hier_crkcode(self);
  for (Edge *e : edges)
    if (alive(e)) {
      red_rev_edge_geom(e);
      red_SubdivGeoEdge(e);
      red_setmodel(GEO_MODEL);
    }
  // The object frees itself here; the caller must not use its handle after an answer of 1 from
  // this point.
  OdcSendMsg(self, "free", 0, 0, 0, 0, 0, 0);
  return 1;
}
