// The solid-model crack class "ThreeDCrk": its factory, model-file record, fronts, stress
// intensity response arrays, options and history, and the validity checks of a crack.
#include "CrkObj/crk_threed.h"

#include "CrkObj/crk_int.h"
#include "CrkObj/crk_shell.h"
#include "CrkObj/crk_subcrk.h"
#include "CrkObj/crk_sup_int.h"
#include "Dgb/dgb_Message.h"
#include "Gas/gas_crk.h"
#include "Gas/gas_file.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_collect.h"
#include "Red/red_crk.h"
#include "Red/red_defs.h"
#include "Red/red_delmanif.h"
#include "Red/red_gluehier.h"
#include "Red/red_hedit.h"
#include "Red/red_locate.h"
#include "Red/red_nmanif.h"
#include "Red/red_orient.h"
#include "Red/red_stdcrk.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

using crksup::geo_model;

// Casts without looking at the object's class, so it fits only objects already known to carry this
// record. ThreeDCrkData below checks the class chain first.
ThreeDCrkRec *
rec(OdcObject obj)
{
  return static_cast<ThreeDCrkRec *>(OdcObjectInstance(obj));
}

// A count of 0 or less still gives a block of one element, so a part with no fronts or steps holds
// real arrays. The blocks go back through release.
template <class T>
T *
zeroed(int n)
{
  return static_cast<T *>(utl_calloc(n > 0 ? n : 1, sizeof(T)));
}

// Takes the pointer by reference and nulls it, so a second release of the same field does nothing.
// The cleanup functions below rely on that.
template <class T>
void
release(T *&p)
{
  if (p)
    utl_free(p);
  p = nullptr;
}

Sas_arg
arg(Attr_ptr a)
{
  return reinterpret_cast<Sas_arg>(a);
}

// The sas queries return their integer answers in a char pointer; this reads the pointer's value
// as the number.
intptr_t
answer(char *r)
{
  return reinterpret_cast<intptr_t>(r);
}

// ---- The model's geometry level, walked without the kernel's shared cursors.

template <class D, class F>
void
each_in_ring(D *first, D *D::*next, F f)
{
  if (!first)
    return;
  D *d = first;
  do {
    // The successor is read before the callback runs, so the callback may unlink or free d.
    D *n = d->*next;
    f(d);
    d = n;
  } while (d && d != first);
}

// A snapshot of the ring: callers may delete faces while looping over it, but must test alive on
// entries that an earlier deletion could have taken. A null model gives an empty list.
std::vector<Face *>
geo_faces(Model *m)
{
  std::vector<Face *> out;
  if (m)
    each_in_ring(m->mf_ptr, &Face::f_next, [&](Face *f) { out.push_back(f); });
  return out;
}

std::vector<Edge *>
geo_edges(Model *m)
{
  std::vector<Edge *> out;
  if (m)
    each_in_ring(m->me_ptr, &Edge::e_next, [&](Edge *e) { out.push_back(e); });
  return out;
}

std::vector<Vertex *>
geo_vertices(Model *m)
{
  std::vector<Vertex *> out;
  if (m)
    each_in_ring(m->mv_ptr, &Vertex::v_next, [&](Vertex *v) { out.push_back(v); });
  return out;
}

// Reads cnt through Face whatever the kind of descriptor, which relies on vertices, edges and
// faces keeping the id at the same place.
bool
alive(const void *d)
{
  // A freed descriptor keeps its memory in the pool with its id negated.
  return d && static_cast<const Face *>(d)->cnt > 0;
}

// Compares the crack recorded on the face, whatever side the face has. DelSubVolume uses it to
// reach faces whose side is sNot.
bool
carries(Face *f, OdcObject crk)
{
  OdcObject c = 0;
  return sas_GetCrkGeoFace(f, &c) && c == crk;
}

bool
carries(Edge *e, OdcObject crk)
{
  OdcObject c = 0;
  return sas_GetCrkGeoEdge(e, &c) && c == crk;
}

// ---- Parts of the instance.

DgbCrkOpt *
default_options()
{
  auto *o = zeroed<DgbCrkOpt>(1);
  *o = {0, 24, 1, 0, 0, 1, 0};
  return o;
}

// fatig_step_num must be the allocated length of fatig_step_data, since it bounds the loop. Steps
// without points hold null arrays, which release skips.
void
free_history(ThreeDCrkPart *p)
{
  if (p->fatig_step_data)
    for (int i = 0; i < p->fatig_step_num; i++) {
      FatigData &s = p->fatig_step_data[i];
      release(s.pts);
      release(s.Ki);
      release(s.Kii);
      release(s.Kiii);
    }
  release(p->fatig_step_data);
  p->fatig_step_num = 0;
}

// Empties the slot but does not free the slot itself, which is an element of sif_resp. Zero n_sdv,
// null arrays and cleared flags leave it ready for AllocSifResp.
void
free_sif_slot(SifResp *r)
{
  release(r->pt_list);
  release(r->edge_list);
  release(r->loc_triad);
  release(r->cd_points);
  release(r->cd_disp);
  release(r->cd_dist);
  release(r->csi);
  release(r->ki);
  release(r->kii);
  release(r->kiii);
  release(r->dir);
  release(r->ext);
  release(r->new_pts);
  release(r->fit_pts);
  release(r->fit_bdry);
  release(r->temp);
  release(r->emod);
  release(r->nu);
  release(r->angle);
  r->n_sdv = 0;
  r->sif_avail = r->ext_avail = r->fit_avail = CrkFalse;
}

// Everything the part owns: the history, the fronts with their lists and responses, the
// options and the mesh sample arrays.
void
free_part(ThreeDCrkPart *p)
{
  free_history(p);
  if (p->fronts && p->sif_resp)
    for (int i = 0; i < p->alloc_fronts; i++) {
      FrontLST &f = p->fronts[i];
      if (f.frontVLST)
        lstFREE(&f.frontVLST);
      if (f.frontELST)
        lstFREE(&f.frontELST);
      f.frontVLST = f.frontELST = nullptr;
      // n_sdv alone does not tell whether a slot is filled: AllocSifResp with n_sdv 0 still
      // allocates one-point arrays, so pt_list is tested as well.
      if (p->sif_resp[i].n_sdv != 0 || p->sif_resp[i].pt_list)
        free_sif_slot(&p->sif_resp[i]);
    }
  release(p->sif_resp);
  release(p->fronts);
  // Only the arrays are owned. The vertices and edges they point to belong to the model and stay
  // there, as do those in cd_verts and front_edges.
  release(p->end_bdry_vt);
  release(p->end_bdry_edge);
  release(p->crk_options);
  p->num_fronts = p->alloc_fronts = p->sif_hist_saved = 0;
  release(p->cd_verts);
  release(p->front_edges);
  p->num_verts = p->num_edges = 0;
}

// Overwrites the pointers without freeing them, so the part must be empty. There is at least one
// slot even for 0 fronts, and num_fronts is left to the caller.
void
make_front_slots(ThreeDCrkPart *p, int n)
{
  p->alloc_fronts = n > 0 ? n : 1;
  p->end_bdry_vt = zeroed<Vertex *>(p->alloc_fronts);
  p->end_bdry_edge = zeroed<Edge *>(p->alloc_fronts);
  p->fronts = zeroed<FrontLST>(p->alloc_fronts);
  p->sif_resp = zeroed<SifResp>(p->alloc_fronts);
}

// ---- Factory methods.

OdcReturnVal
New(ODC_METHOD_PARAMS)
{
  int type = static_cast<int>(a1);
  const char *name = static_cast<const char *>(OdcArgToPtr(a2));
  // Only the symmetry-plane crack keeps its own type and name; every other kind is stored as a
  // three-dimensional crack.
  if (type != gasSymCrack) {
    type = gasThreeDCrack;
    name = gas_UniqueCRKName(gasThreeDCrack);
  } else if (!name || !*name) {
    name = gas_UniqueCRKName(gasSymCrack);
  }
  const OdcObject obj =
      OdcSendSuper(self, &ThreeDCrkFactoryRec, "new", type, OdcPtrToArg(name), 0, 0, 0);
  ThreeDCrkRec *r = rec(obj);
  if (!r)
    return 0;
  ThreeDCrkPart *p = &r->threed;
  make_front_slots(p, 1);
  p->crk_options = default_options();
  // The history starts with one zeroed step that has no points. read_part keeps the same minimum
  // of one step.
  p->fatig_step_num = 1;
  p->fatig_step_data = zeroed<FatigData>(1);
  return obj;
}

// A null version passes every test, so the record is then read in its newest layout. For version
// 3.0, the test for 2.3 holds because 3 > 2, while the test for 3.1 fails because 0 < 1.
bool
version_at_least(const int *vers, int major, int minor)
{
  if (!vers)
    return true;
  return vers[0] > major || (vers[0] == major && vers[1] >= minor);
}

// Turns the record's fields into the part; false, with the codec failed and a message, on a
// short file or a count or id the file cannot hold.
bool
read_part(CrkIo *io, ThreeDCrkPart *p, const int *vers)
{
  int nfrt = 0;
  // The count is checked against the file before anything is allocated from it. Each front takes 8
  // bytes, two 4-byte ids, so 3 fronts need 24.
  if (!crk_get_int(io, &nfrt) || !crk_io_count_fits(io, nfrt, 8, "stored front count"))
    return false;
  p->num_fronts = nfrt;
  make_front_slots(p, nfrt);
  if (!crk_get_float(io, &p->area) || !crk_get_float(io, &p->volume) ||
      !crk_get_float(io, &p->tolerance))
    return false;
  for (int i = 0; i < nfrt; i++) {
    int vid = 0, eid = 0;
    if (!crk_get_int(io, &vid) || !crk_get_int(io, &eid))
      return false;
    auto *v = reinterpret_cast<Vertex *>(red_get_address(vid, VERTEX));
    // An edge id of 0 stands for a tip without an edge and is stored as null. The vertex id has no
    // such exception, and a nonzero edge id must resolve.
    auto *e = eid == 0 ? nullptr : reinterpret_cast<Edge *>(red_get_address(eid, EDGE));
    if (!v || (eid != 0 && !e))
      return crk_io_refuse(io, "front tip id of no vertex or edge of the model");
    p->end_bdry_vt[i] = v;
    p->end_bdry_edge[i] = e;
  }
  int num_steps = 0;
  // The 12 bytes are the smallest step: area, front count and point count, with no points
  // following.
  if (!crk_get_int(io, &num_steps) || !crk_io_count_fits(io, num_steps, 12, "history step count"))
    return false;
  p->fatig_step_num = num_steps > 0 ? num_steps : 1;
  p->fatig_step_data = zeroed<FatigData>(p->fatig_step_num);
  // Records before 2.3 hold only Ki for each point; Kii and Kiii then keep the zeros of their
  // allocation.
  const bool three_factors = version_at_least(vers, 2, 3);
  for (int s = 0; s < num_steps; s++) {
    FatigData &d = p->fatig_step_data[s];
    if (!crk_get_float(io, &d.area) || !crk_get_int(io, &d.n_frt) || !crk_get_int(io, &d.n_pts))
      return false;
    // Such a step ends after its three header fields, so the next value in the file starts the
    // next step.
    if (d.n_pts <= 0)
      continue;
    // A point is three coordinates plus three factors, 24 bytes, or plus one factor, 16 bytes. Ten
    // points thus need 240 or 160 bytes.
    if (!crk_io_count_fits(io, d.n_pts, three_factors ? 24 : 16, "history point count")) {
      // No arrays exist yet for this step, so the refused count must not remain beside null
      // pointers.
      d.n_pts = 0;
      return false;
    }
    d.pts = zeroed<GeoPoint>(d.n_pts);
    d.Ki = zeroed<float>(d.n_pts);
    d.Kii = zeroed<float>(d.n_pts);
    d.Kiii = zeroed<float>(d.n_pts);
    for (int k = 0; k < d.n_pts; k++) {
      if (!crk_get_float(io, &d.pts[k].x) || !crk_get_float(io, &d.pts[k].y) ||
          !crk_get_float(io, &d.pts[k].z) || !crk_get_float(io, &d.Ki[k]))
        return false;
      if (three_factors && (!crk_get_float(io, &d.Kii[k]) || !crk_get_float(io, &d.Kiii[k])))
        return false;
    }
  }
  // Earlier records have no front region fields; nothing is read for them and the region is off
  // with radius 0.
  if (version_at_least(vers, 3, 1)) {
    if (!crk_get_int(io, &p->front_region) || !crk_get_float(io, &p->front_radius))
      return false;
  } else {
    p->front_region = 0;
    p->front_radius = 0.0f;
  }
  // The remaining state is not in the record: saved-history marker and sample counts start at 0
  // and the options at their defaults.
  p->sif_hist_saved = 0;
  p->num_verts = p->num_edges = 0;
  p->crk_options = default_options();
  return true;
}

// Factory method: a1 is the open file, a2 the format argument for the codec, a3 the success flag
// and a4 the version pair. The superclass reads its share first, so the file then stands at the
// start of this part's fields.
OdcReturnVal
Read(ODC_METHOD_PARAMS)
{
  auto *ok = static_cast<OdcBool *>(OdcArgToPtr(a3));
  const OdcObject obj = OdcSendSuper(self, &ThreeDCrkFactoryRec, "read", a1, a2, a3, 0, 0);
  // The superclass has already failed or no flag was given, so its result is passed on and this
  // part is not read.
  if (!ok || !*ok)
    return obj;
  ThreeDCrkRec *r = rec(obj);
  CrkIo io = crk_io_open(static_cast<FILE *>(OdcArgToPtr(a1)), static_cast<int>(a2),
                         "ThreeDCrk.Read", true);
  if (!read_part(&io, &r->threed, static_cast<const int *>(OdcArgToPtr(a4)))) {
    // The object is not in the crack table yet: nothing of it may stay behind.
    free_part(&r->threed);
    OdcFreeObject(obj);
    *ok = 0;
    return 0;
  }
  return obj;
}

// ---- Instance methods of this Part.

OdcReturnVal
Free(ODC_METHOD_PARAMS)
{
  ThreeDCrkRec *r = rec(self);
  if (r)
    free_part(&r->threed);
  return OdcSendSuper(self, &ThreeDCrkClassRec, "free", 0, 0, 0, 0, 0);
}

// Writes the superclass's share, then this part in the order read_part expects, with three factors
// per point and the front region fields. The first failed put stops the rest and gives 0.
OdcReturnVal
Write(ODC_METHOD_PARAMS)
{
  ThreeDCrkRec *r = rec(self);
  if (!r)
    return 0;
  const ThreeDCrkPart *p = &r->threed;
  // Tips are gathered before any output because the count precedes them in the record. Fronts
  // whose end vertex is null or no longer in the crack are left out: with 3 fronts and one such
  // tip, four ids are kept and the stored count is 2.
  std::vector<int> tips;
  for (int i = 0; i < p->num_fronts && i < p->alloc_fronts; i++) {
    Vertex *v = p->end_bdry_vt[i];
    if (v && sas_VtIsPartOfCrkObj(v, self)) {
      tips.push_back(red_get_mark(reinterpret_cast<char *>(v), VERTEX));
      tips.push_back(red_get_mark(reinterpret_cast<char *>(p->end_bdry_edge[i]), EDGE));
    }
  }
  if (!OdcSendSuper(self, &ThreeDCrkClassRec, "write", a1, a2, 0, 0, 0))
    return 0;
  CrkIo io = crk_io_open(static_cast<FILE *>(OdcArgToPtr(a1)), static_cast<int>(a2),
                         "ThreeDCrk.Write", false);
  bool good = crk_put_int(&io, static_cast<int>(tips.size() / 2)) && crk_put_float(&io, p->area) &&
              crk_put_float(&io, p->volume) && crk_put_float(&io, p->tolerance);
  for (size_t i = 0; good && i < tips.size(); i++)
    good = crk_put_int(&io, tips[i]);
  good = good && crk_put_int(&io, p->fatig_step_num);
  for (int s = 0; good && s < p->fatig_step_num; s++) {
    const FatigData &d = p->fatig_step_data[s];
    // A step without points is stored with area 0 whatever its field holds. Its point count is
    // still written, so the reader knows that no points follow.
    good = crk_put_float(&io, d.n_pts > 0 ? d.area : 0.0f) && crk_put_int(&io, d.n_frt) &&
           crk_put_int(&io, d.n_pts);
    for (int k = 0; good && k < d.n_pts; k++)
      good = crk_put_float(&io, d.pts[k].x) && crk_put_float(&io, d.pts[k].y) &&
             crk_put_float(&io, d.pts[k].z) && crk_put_float(&io, d.Ki[k]) &&
             crk_put_float(&io, d.Kii[k]) && crk_put_float(&io, d.Kiii[k]);
  }
  good = good && crk_put_int(&io, p->front_region) && crk_put_float(&io, p->front_radius);
  return good ? 1 : 0;
}

// a1 is the face collection the crack is made from. The front lists can be walked only once the
// crack is in the model, and the split flags are cleared last so that DeleteCrack does not later
// take them for torn vertices.
OdcReturnVal
Initiate(ODC_METHOD_PARAMS)
{
  if (!red_ncl_crack(self, static_cast<gblFaceCollection *>(OdcArgToPtr(a1))))
    return 0;
  red_setmodel(GEO_MODEL);
  if (!OdcSendMsg(self, "fillFrontLists", 0, 0, 0, 0, 0, 0))
    return 0;
  ClrSplitFlagsOnCrk(self);
  return 1;
}

// Vertices and edges of the crack that have a branch mate: such a crack cannot be glued back.
bool
has_branch(Model *m, OdcObject crk)
{
  for (Vertex *v : geo_vertices(m))
    if (sas_VtIsPartOfCrkObj(v, crk) && sas_VtHasBranchMate(v))
      return true;
  for (Edge *e : geo_edges(m))
    if (sas_EdgeIsPartOfCrkObj(e, crk) && sas_EdgeHasBranchMate(e))
      return true;
  return false;
}

// Undoes a crack in stages: checks, removal of the subvolume and the refinement, gluing of the
// mates from vertices to faces, then new subdivision of the kept edges. 0 means refused or failed.
// 1 comes after a finished deletion, when self is gone, and also after the user's Cancel, when it
// is not.
OdcReturnVal
DeleteCrack(ODC_METHOD_PARAMS)
{
  Model *m = geo_model();
  if (!m)
    return 0;
  // Refusals come before any change to the model.
  if (has_branch(m, self)) {
    utl_echo_printf("ThreeDCrk:DeleteCrack -> branch crack can not be deleted.\n");
    return 0;
  }
  // The mated main-side pairs to glue back, each checked to have its copies on every level
  // and, for an edge, a main-side face of the crack with its mate, before the first change.
  std::vector<Vertex *> verts;
  std::vector<Edge *> edges;
  std::vector<Face *> faces;
  // Steps down from GEO to MSH, one child link at a time. The first missing link makes c null,
  // which ends the loop and answers false.
  auto on_all_levels = [](Desc_type kind, void *x) {
    char *c = static_cast<char *>(x);
    for (int lv = GEO; lv < MSH && c; lv++)
      c = red_lvl_child(static_cast<Hchy_level>(lv), kind, c);
    return c != nullptr;
  };
  // Failures are gathered in ok instead of returning at once, so the three loops below fill their
  // lists and the decision falls in one place, before the model is touched.
  bool ok = true;
  for (Vertex *v : geo_vertices(m))
    if (sas_VtIsPartOfCrkObj(v, self) && sas_GetDSvt(v) == sMain && sas_GetMateVt(v)) {
      verts.push_back(v);
      ok = ok && on_all_levels(VERTEX, v) && on_all_levels(VERTEX, sas_GetMateVt(v));
    }
  for (Edge *e : geo_edges(m))
    if (sas_EdgeIsPartOfCrkObj(e, self) && sas_GetDSedge(e) == sMain && sas_GetMateEdge(e)) {
      edges.push_back(e);
      ok = ok && on_all_levels(EDGE, e) && on_all_levels(EDGE, sas_GetMateEdge(e));
      bool face = false;
      for (Face *f : geo_faces(m)) {
        Edgeuse *eu = nullptr;
        // Once a face has been found the rest of the test is skipped. An edge that lies on no
        // mated main-side face of this crack blocks the deletion.
        face = face || (sas_FaceIsPartOfCrkObj(f, self) && sas_GetDSface(f) == sMain &&
                        sas_GetMateFace(f) && red_chk_euonface(e, f, &eu));
      }
      ok = ok && face;
    }
  for (Face *f : geo_faces(m))
    if (sas_FaceIsPartOfCrkObj(f, self) && sas_GetDSface(f) == sMain && sas_GetMateFace(f)) {
      faces.push_back(f);
      ok = ok && on_all_levels(FACE, f) && on_all_levels(FACE, sas_GetMateFace(f));
    }
  // Without a mated face there is nothing to close, so an empty list is refused just like a
  // missing copy.
  if (!ok || faces.empty()) {
    utl_echo_printf("ThreeDCrk:DeleteCrack -> the crack's mates cannot be glued back.\n");
    return 0;
  }

  // The subvolume goes before the gluing. It deletes faces and edges, so the loops below walk the
  // model afresh, and the lists gathered above are tested with alive before use.
  OdcSendMsg(self, "delSubVolume", 0, 0, 0, 0, 0, 0);
  red_setmodel(GEO_MODEL);
  for (Face *f : geo_faces(m))
    if (carries(f, self)) {
      red_d_sdmarea(f);
      // The level is set again after each removal so that the next call starts on the geometry
      // level, whatever the last one left current.
      red_setmodel(GEO_MODEL);
    }
  for (Edge *e : geo_edges(m)) {
    if (!alive(e) || !carries(e, self))
      continue;
    // Removes the refinement of the faces around e, because e is to be squeezed next. With
    // crack_too false the faces of any crack are left alone; those carrying this crack were
    // cleared in the loop above.
    auto clear_faces = [&](bool crack_too) {
      int nf = red_g_nfe_unique(e);
      std::vector<Face *> around(static_cast<std::size_t>(nf > 0 ? nf : 1), nullptr);
      if (nf > 0)
        red_g_f_on_e(e, around.data(), nf);
      for (Face *f : around)
        if (f && (crack_too || !sas_FaceIsPartOfCrk(f))) {
          red_d_sdmarea(f);
          red_setmodel(GEO_MODEL);
        }
    };
    clear_faces(false);
    // 1 is the success answer of the squeeze. On any other answer the edge gets one more try, this
    // time with crack faces around it cleared too.
    if (red_sqz_hge(e) == 1)
      continue;
    uikglobal.gbl_message(Info, "Failed to squeeze a geometry edge.\n");
    uikglobal.gbl_message(Info, "Automatically trying again. If it fails,\n");
    uikglobal.gbl_message(Info, "delete extra edges and vertices, then try again.\n");
    red_setmodel(GEO_MODEL);
    clear_faces(true);
    // A second failure ends the deletion before anything has been glued; the object and its front
    // data remain.
    if (red_sqz_hge(e) != 1)
      return 0;
    red_setmodel(GEO_MODEL);
  }
  // A torn vertex still marked split may not glue back cleanly: the user decides, once.
  for (Vertex *v : geo_vertices(m)) {
    if (!v->a_ptr || !sas_VtIsPartOfCrkObj(v, self))
      continue;
    const DCvt c = sas_GetDCvt(v);
    // Looks only at main-side vertices and at those on the front or mixed boundary; the others are
    // passed over even when marked split.
    if (sas_GetDSvt(v) != sMain && c != vFrntBdry && c != vMixedBdry)
      continue;
    if (!answer(sas_geo_vertex(TST_SPLIT_GV, arg(v->a_ptr), 0, 0, 0)))
      continue;
    uikglobal.gbl_message(Caution, "Trouble deleting crack.");
    const char *lines[] = {"Crack might not be deleted properly",
                           "and could corrupt the model. Continue?", nullptr};
    const char *labels[] = {"Ok", "Cancel", nullptr};
    // 0 is taken as the first label, Ok. Any other answer stops here, with the refinement already
    // removed but no mates glued and the object kept.
    if (DgbBlockingMessage(lines, labels) != 0)
      return 1;
    break;
  }

  // Gluing goes up in dimension, vertices, then edges, then faces, so that an edge pair meets at
  // glued ends and a face pair at glued edges. Each mate is asked for again because an earlier
  // glue may have used it up.
  for (Vertex *v : verts)
    if (alive(v) && sas_GetMateVt(v))
      red_glue_gv(v, sas_GetMateVt(v));
  for (int pass = 0; pass < 2; pass++)
    for (Edge *e : edges) {
      // Pass 0 takes the eSurf edges and pass 1 the rest. For an eSurf edge in pass 0 the
      // comparison is true != true, so it is glued; for another edge it is false != true, so it
      // waits for pass 1.
      if (!alive(e) || !sas_GetMateEdge(e) || (sas_GetDCedge(e) == eSurf) != (pass == 0))
        continue;
      if (!red_glue_crkedge(self, e, sas_GetMateEdge(e))) {
        std::printf("Error gluing crack edges - abort\n");
        return 0;
      }
    }
  for (Face *f : faces)
    if (alive(f) && sas_GetMateFace(f))
      red_glue_gf(f, sas_GetMateFace(f));
  red_setmodel(GEO_MODEL);
  red_del_hier_crkcode(self);
  // The edges lost their subdivision to the squeeze above, so each survivor is subdivided again.
  for (Edge *e : edges)
    if (alive(e)) {
      red_rev_edge_geom(e);
      red_SubdivGeoEdge(e);
      red_setmodel(GEO_MODEL);
    }
  // Releases the object through its own class chain, so self must not be used after this line.
  OdcSendMsg(self, "free", 0, 0, 0, 0, 0, 0);
  return 1;
}

// Messages find their method by these strings, as "fillFrontLists" in Initiate does. A changed
// spelling must be changed at every sender too, since the compiler cannot match them.
const OdcSelEntry threed_sels[] = {
    {"free", Free},
    {"write", Write},
    {"isCrackValid", IsCrackValid},
    {"getFEMJIntegralPts", GetFEMJIntegralPts},
    {"computeFEMJIntegral", ComputeFEMJIntegral},
    {"getJIntegralPts", GetJIntegralPts},
    {"doJIntegralTUL", DoJIntegralTUL},
    {"computeJIntegral", ComputeJIntegral},
    {"getUCCIPts", GetUCCIPts},
    {"computeUCCI", ComputeUCCI},
    {"getPtsAroundCrkFrt", GetPtsAroundCrkFrt},
    {"setMeshCdPoints", SetMeshCdPoints},
    {"fillCrackFrontPoints", FillCrackFrontPoints},
    {"fillSifsAtGeomPts", FillSifsAtGeomPts},
    {"fillSifsAtNodes", FillSifsAtNodes},
    {"fillSifsAtMeshPts", FillSifsAtMeshPts},
    {"getNumFronts", GetNumFronts},
    {"getTipVertex", GetTipVertex},
    {"setTipVertex", SetTipVertex},
    {"getTipEdge", GetTipEdge},
    {"getFrontVLST", GetFrontVLST},
    {"getFrontELST", GetFrontELST},
    {"getNumCrkFrntEdges", GetNumCrkFrntEdges},
    {"getFrontFromEdge", GetFrontFromEdge},
    {"getFrontEdge", GetFrontEdge},
    {"getFrontFromVert", GetFrontFromVert},
    {"fillFrontLists", FillFrontLists},
    {"getTipVertices", GetTipVertices},
    {"getCrkFaceFromPt", GetCrkFaceFromPt},
    {"setNumSubdvPts", SetNumSubdvPts},
    {"getNumSubdvPts", GetNumSubdvPts},
    {"getSubdvPts", GetSubdvPts},
    {"setSubdvPts", SetSubdvPts},
    {"getSubVolumePts", GetSubVolumePts},
    {"setCrackArea", SetCrackArea},
    {"getCrackArea", GetCrackArea},
    {"setCrackVolume", SetCrackVolume},
    {"getCrackVolume", GetCrackVolume},
    {"setCrackTolerance", SetCrackTolerance},
    {"getCrackTolerance", GetCrackTolerance},
    {"crackFrontLength", CrackFrontLength},
    {"totalFrontLength", TotalFrontLength},
    {"closedFront", ClosedFront},
    {"getCrackType", GetCrackType},
    {"setNumCrkFrntElems", SetNumCrkFrntElems},
    {"getNumCrkFrntElems", GetNumCrkFrntElems},
    {"crackMouthLength", CrackMouthLength},
    {"computeSIFHistory", ComputeSIFHistory},
    {"saveSIFHistory", SaveSIFHistory},
    {"displaySifs", DisplaySifs},
    {"setSifs", SetSifs},
    {"setSifsAtNodes", SetSifsAtNodes},
    {"getSifs", GetSifs},
    {"getSifsAuto", GetSifsAuto},
    {"returnSifs", ReturnSifs},
    {"printSifsAuto", PrintSifsAuto},
    {"getExtDir", GetExtDir},
    {"getExtDirAuto", GetExtDirAuto},
    {"getMaxMinExtension", GetMaxMinExtension},
    {"setExtFrtPts", SetExtFrtPts},
    {"setExtFrtPtsAuto", SetExtFrtPtsAuto},
    {"setNewFrtPts", SetNewFrtPts},
    {"getNewFrtPts", GetNewFrtPts},
    {"showNewFront", ShowNewFront},
    {"showNewFront_Helper", ShowNewFrontHelper},
    {"showNewFrontAuto", ShowNewFrontAuto},
    {"growCrack", GrowCrack},
    {"tearMoreFaces", TearMoreFaces},
    {"mergeCracks", MergeCracks},
    {"sifsAvail", SifsAvail},
    {"extAvail", ExtAvail},
    {"fitAvail", FitAvail},
    {"getSIFHistory", GetSIFHistory},
    {"fileInfo", FileInfo},
    {"initiate", Initiate},
    {"oldNucleation", OldNucleation},
    {"deleteCrack", DeleteCrack},
    {"delSubVolume", DelSubVolume},
    {"setFrontRegionFlag", SetFrontRegionFlag},
    {"getFrontRegionFlag", GetFrontRegionFlag},
    {"setFrontRegion", SetFrontRegion},
    {"getFrontRegion", GetFrontRegion},
    {"getHyFracDir", GetHyFracDir},
};
// Adding or removing a selector means changing this number as well, which guards against an entry
// dropped by accident.
static_assert(std::size(threed_sels) == 83, "the selector table has 83 slots");

// The item's name is the field's own name turned into a string, so renaming a field renames the
// item. The offset counts from the start of the whole record, not of this part.
#define THREED_ITEM(field)                                                                         \
  {                                                                                                \
#field, static_cast < int>(offsetof(ThreeDCrkRec, threed.field))                               \
  }
const OdcInstItem threed_items[] = {
    THREED_ITEM(num_fronts),     THREED_ITEM(end_bdry_edge),   THREED_ITEM(end_bdry_vt),
    THREED_ITEM(fronts),         THREED_ITEM(alloc_fronts),    THREED_ITEM(sif_resp),
    THREED_ITEM(crk_options),    THREED_ITEM(cd_verts),        THREED_ITEM(num_verts),
    THREED_ITEM(front_edges),    THREED_ITEM(num_edges),       THREED_ITEM(area),
    THREED_ITEM(volume),         THREED_ITEM(tolerance),       THREED_ITEM(num_front_elems),
    THREED_ITEM(front_region),   THREED_ITEM(front_radius),    THREED_ITEM(sif_hist_saved),
    THREED_ITEM(fatig_step_num), THREED_ITEM(fatig_step_data),
};
#undef THREED_ITEM
static_assert(std::size(threed_items) == 20, "every field of the part is a named item");

// These two are sent to the class to make an object, so they stand apart from the instance
// methods.
const OdcSelEntry threed_factory_sels[] = {
    {"new", New},
    {"read", Read},
};

} // namespace

// Names Crack as the superclass, which is where the OdcSendSuper calls above arrive.
ODC_DEFINE_CLASS(ThreeDCrk,
                 "ThreeDCrk",
                 Crack,
                 sizeof(ThreeDCrkRec),
                 threed_sels,
                 std::size(threed_sels),
                 threed_items,
                 std::size(threed_items),
                 threed_factory_sels,
                 std::size(threed_factory_sels));

// Climbs from the object's class to its ancestors, so objects of derived classes give their part
// too. Null for no object or one outside this class's line; callers must test for it.
ThreeDCrkPart *
ThreeDCrkData(OdcObject obj)
{
  ThreeDCrkRec *r = rec(obj);
  if (!r)
    return nullptr;
  for (OdcClass k = r->core.klass; k; k = k->superclass)
    if (k == &ThreeDCrkClassRec)
      return &r->threed;
  return nullptr;
}

// Fills the slot of front frt with zeroed arrays for n_sdv segments, which have n_sdv + 1 points:
// 4 segments give 5 entries. Existing pointers are overwritten, so a filled slot must go through
// FreeSifResp first.
int
AllocSifResp(OdcObject obj, int frt, int n_sdv)
{
  ThreeDCrkPart *p = ThreeDCrkData(obj);
  // The limit is the number of slots, not of fronts, so a slot can be filled while num_fronts is
  // still smaller.
  if (!p || frt < 0 || frt >= p->alloc_fronts || n_sdv < 0)
    return 0;
  SifResp &r = p->sif_resp[frt];
  const int n = n_sdv + 1;
  r.n_sdv = n_sdv;
  r.pt_list = zeroed<GeoPoint>(n);
  r.edge_list = zeroed<Edge *>(n);
  r.loc_triad = zeroed<LocBasis>(n);
  r.cd_points = zeroed<GeoPoint>(n);
  r.cd_disp = zeroed<LocPoint>(n);
  r.cd_dist = zeroed<float>(n);
  r.csi = zeroed<float>(n);
  r.ki = zeroed<float>(n);
  r.kii = zeroed<float>(n);
  r.kiii = zeroed<float>(n);
  r.dir = zeroed<GeoPoint>(n);
  r.ext = zeroed<float>(n);
  r.new_pts = zeroed<GeoPoint>(n);
  r.fit_pts = zeroed<Reg_pnt>(n);
  r.fit_bdry = zeroed<CrkBool>(n);
  r.temp = zeroed<float>(n);
  r.emod = zeroed<float>(n);
  r.nu = zeroed<float>(n);
  r.angle = zeroed<float>(n);
  // The arrays exist but hold only zeros, so nothing is marked available yet.
  r.sif_avail = r.ext_avail = r.fit_avail = CrkFalse;
  return 1;
}

// May be called again on an emptied slot; 0 only when the object or the front index is not valid.
int
FreeSifResp(OdcObject obj, int frt)
{
  ThreeDCrkPart *p = ThreeDCrkData(obj);
  if (!p || frt < 0 || frt >= p->alloc_fronts)
    return 0;
  free_sif_slot(&p->sif_resp[frt]);
  return 1;
}

// Clears the split mark on the crack's geometry vertices and on their copies on the two levels
// below. DeleteCrack asks the user about vertices that still carry it. An empty database counts as
// success.
int
ClrSplitFlagsOnCrk(OdcObject obj)
{
  if (red_i_emptydb())
    return 1;
  // geo_model makes the geometry level current, so the caller's model is saved here and restored
  // at the end.
  redPushModel();
  Model *m = geo_model();
  for (Vertex *v : geo_vertices(m)) {
    // A vertex not marked on the geometry level is skipped with its copies; the lower flags are
    // reached only through a marked one.
    if (!v->a_ptr || !sas_VtIsPartOfCrkObj(v, obj) ||
        !answer(sas_geo_vertex(TST_SPLIT_GV, arg(v->a_ptr), 0, 0, 0)))
      continue;
    sas_geo_vertex(CLR_SPLIT_GV, arg(v->a_ptr), 0, 0, 0);
    auto *dv = reinterpret_cast<Vertex *>(sas_geo_vertex(GET_G_D_PTR, arg(v->a_ptr), 0, 0, 0));
    // Without the copy or its attributes there is no link further down, so the walk for this
    // vertex ends here.
    if (!dv || !dv->a_ptr)
      continue;
    if (answer(sas_sdm_vertex(TST_SPLIT_DV, arg(dv->a_ptr), 0, 0, 0)))
      sas_sdm_vertex(CLR_SPLIT_DV, arg(dv->a_ptr), 0, 0, 0);
    auto *sv = reinterpret_cast<Vertex *>(sas_sdm_vertex(GET_D_S_PTR, arg(dv->a_ptr), 0, 0, 0));
    if (sv && sv->a_ptr && answer(sas_srg_vertex(TST_SPLIT_SV, arg(sv->a_ptr), 0, 0, 0)))
      sas_srg_vertex(CLR_SPLIT_SV, arg(sv->a_ptr), 0, 0, 0);
  }
  redPopModel();
  return 1;
}

// One face belonging to the crack is enough. An empty database gives no faces and so 0. The
// geometry level is left current.
OdcReturnVal
IsCrackValid(ODC_METHOD_PARAMS)
{
  Model *m = geo_model();
  for (Face *f : geo_faces(m))
    if (sas_FaceIsPartOfCrkObj(f, self))
      return 1;
  return 0;
}

// a1 points to a double tolerance, narrowed to float, with 0 for null. The front lists and split
// flags are brought up to date whatever the insertion answered, and that answer is returned.
OdcReturnVal
OldNucleation(ODC_METHOD_PARAMS)
{
  const auto *tol = static_cast<const double *>(OdcArgToPtr(a1));
  const int inserted = red_a_crk(
      self, tol ? static_cast<float>(*tol) : 0.0f, static_cast<Geo_type>(a2),
      static_cast<Tplgy_pts *>(OdcArgToPtr(a3)), static_cast<Intrp_pts *>(OdcArgToPtr(a4)));
  OdcSendMsg(self, "fillFrontLists", 0, 0, 0, 0, 0, 0);
  ClrSplitFlagsOnCrk(self);
  return inserted;
}

// Removes the faces and edges marked as template around the crack's fronts. Also the first step of
// DeleteCrack.
OdcReturnVal
DelSubVolume(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = ThreeDCrkData(self);
  if (!p)
    return 0;
  // The region is switched off even when there is no model to clean; front_radius keeps its value.
  p->front_region = 0;
  Model *m = geo_model();
  if (!m)
    return 1;
  // Faces are sorted before the first deletion: those with a main-side edge go last, after the
  // ones that touch no such edge.
  std::vector<Face *> first, later;
  for (Face *f : geo_faces(m)) {
    // A face qualifies when it carries this crack, lies on neither crack side and has template
    // mark 1. The attribute pointer is tested first because the queries need it.
    if (!f->a_ptr || !carries(f, self) || sas_GetDSface(f) != sNot ||
        answer(sas_geo_face(GET_TMPL, arg(f->a_ptr), 0, 0, 0)) != 1)
      continue;
    int n = 0;
    red_g_nef(f, &n);
    std::vector<Edge *> edges(n > 0 ? n : 1);
    if (n > 0)
      red_g_eflist(f, edges.data(), n);
    bool main_edge = false;
    for (int i = 0; i < n; i++)
      main_edge = main_edge || sas_GetDSedge(edges[i]) == sMain;
    (main_edge ? later : first).push_back(f);
  }
  for (auto *list : {&first, &later})
    for (Face *f : *list) {
      if (alive(f))
        red_d_gintf(f);
      red_setmodel(GEO_MODEL);
    }
  // Only this crack's edges lose their template flag: another crack's subvolume keeps its
  // edges marked for its own deletion.
  std::vector<Edge *> doomed;
  for (Edge *e : geo_edges(m)) {
    if (!e->a_ptr || !carries(e, self))
      continue;
    // Mark and category are read before the mark is cleared, since the choice below depends on
    // both. Edges on the front or open boundary lose the mark but stay in the model.
    const intptr_t tmpl = answer(sas_geo_edge(GET_TMPL, arg(e->a_ptr), 0, 0, 0));
    const DCedge cat = sas_GetDCedge(e);
    sas_geo_edge(SET_TMPL, arg(e->a_ptr), 0, 0, 0);
    if (tmpl == 1 && cat != eFrntBdry && cat != eOpenBdry)
      doomed.push_back(e);
  }
  for (Edge *e : doomed) {
    if (alive(e))
      red_d_ge(e);
    red_setmodel(GEO_MODEL);
  }
  doomed.clear();
  // A fresh walk after those deletions finds edges of the crack left with a single distinct face.
  // They are listed first and deleted afterwards, so the ring is not changed while it is walked.
  for (Edge *e : geo_edges(m))
    if (carries(e, self) && red_g_nfe_unique(e) == 1)
      doomed.push_back(e);
  for (Edge *e : doomed) {
    if (alive(e))
      red_d_ge(e);
    red_setmodel(GEO_MODEL);
  }
  return 1;
}

// Sets the flag alone and leaves front_radius as it was; SetFrontRegion sets both.
OdcReturnVal
SetFrontRegionFlag(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = ThreeDCrkData(self);
  if (!p)
    return 0;
  p->front_region = static_cast<int>(a1);
  return 1;
}

OdcReturnVal
GetFrontRegionFlag(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = ThreeDCrkData(self);
  // 0 also comes back for an object that is not of this class, so it does not by itself prove that
  // the region is off.
  return p ? static_cast<OdcReturnVal>(p->front_region) : 0;
}

// a1 is the flag by value, a2 a pointer to the float radius. With a null pointer neither field
// changes.
OdcReturnVal
SetFrontRegion(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = ThreeDCrkData(self);
  const auto *radius = static_cast<const float *>(OdcArgToPtr(a2));
  if (!p || !radius)
    return 0;
  p->front_region = static_cast<int>(a1);
  p->front_radius = *radius;
  return 1;
}

OdcReturnVal
GetFrontRegion(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = ThreeDCrkData(self);
  auto *flag = static_cast<int *>(OdcArgToPtr(a1));
  auto *radius = static_cast<float *>(OdcArgToPtr(a2));
  // Both outputs are required; if either is null, neither is written.
  if (!p || !flag || !radius)
    return 0;
  *flag = p->front_region;
  *radius = p->front_radius;
  return 1;
}

void
crk_SetClasses(void)
{
  // The classes are handed over by position in one array, so their order is part of the agreement
  // with gas_SetCrkClasses.
  const OdcClass classes[5] = {ShellCrkClass, ThreeDCrkClass, SurfCrkClass, InternCrkClass,
                               SymCrkClass};
  gas_SetCrkClasses(classes);
  // A surface crack grown from front edges of no crack becomes a crack of its own.
  red_set_surfcrk_class(SurfCrkClass);
}
