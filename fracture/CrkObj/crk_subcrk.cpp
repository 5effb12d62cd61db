// The three-dimensional crack kinds made differently from "ThreeDCrk": the surface crack from
// collected edges and front points, the embedded penny crack, and the crack in a plane of
// symmetry with its own initiation, growth and deletion.
#include "CrkObj/crk_subcrk.h"

#include "CrkObj/crk_int.h"
#include "CrkObj/crk_sup_int.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_collect.h"
#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_defcrk.h"
#include "Red/red_nmanif.h"
#include "Red/red_stdcrk.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace {

using crksup::level_vertices;
using crksup::set_level;

// The cast is unchecked, so T has to be the type the sender packed into that argument; the
// selector's argument list is the only agreement between the two sides.
template <class T>
T *
arg_ptr(OdcArg a)
{
  return static_cast<T *>(OdcArgToPtr(a));
}

// The first geometry vertex of the crack (kernel order) of the category, or null.
Vertex *
first_crack_vertex(OdcObject crk, DCvt category)
{
  // An empty data base is answered before the level switch, so in that case the current level is
  // left alone.
  if (red_i_emptydb())
    return nullptr;
  // level_vertices walks whatever model is current, so the geometry level has to be set first. It
  // is not restored afterwards: a caller finds the geometry level current when this returns.
  set_level(GEO);
  for (Vertex *v : level_vertices())
    if (sas_VtIsPartOfCrkObj(v, crk) && sas_GetDCvt(v) == category)
      return v;
  return nullptr;
}

// One front whose start tip is preset (a null tip keeps the slot's value), then the front
// lists rebuilt from it and the split marks cleared; answers the nucleation's answer.
OdcReturnVal
finish_nucleation(OdcObject self, int inserted, Vertex *tip)
{
  // The initiators come here after a failed nucleation too (inserted is 0), so the lists are
  // rebuilt in that case as well. The front count and the start tip must be stored before
  // "fillFrontLists" is sent, because the rebuild starts from them.
  ThreeDCrkPart *p = ThreeDCrkData(self);
  if (p) {
    p->num_fronts = 1;
    if (tip)
      p->end_bdry_vt[0] = tip;
  }
  red_setmodel(GEO_MODEL);
  OdcSendMsg(self, "fillFrontLists", 0, 0, 0, 0, 0, 0);
  ClrSplitFlagsOnCrk(self);
  return static_cast<OdcReturnVal>(inserted);
}

// The start tip of a crack whose tips the nucleation chose: the first mouth end, else the first
// front vertex of a closed front.
Vertex *
first_tip(OdcObject crk)
{
  // Null comes back when the crack has neither kind of vertex; finish_nucleation then leaves the
  // stored tip as it is.
  Vertex *v = first_crack_vertex(crk, vMixedBdry);
  return v ? v : first_crack_vertex(crk, vFrntBdry);
}

// ---- Factories and "free": the kind's type and a name of its own go up with "new" (the
// superclass stores every kind but the symmetric one as a three-dimensional crack); the rest
// goes up unchanged.

template <OdcClassRec &Factory, gasCrkType Type>
OdcReturnVal
kind_new(ODC_METHOD_PARAMS)
{
  // The sender's own arguments are dropped here. Handing over the kind's own factory record sends
  // the request to the superclass; sending "new" to self would come back to this method.
  return OdcSendSuper(self, &Factory, "new", Type, OdcPtrToArg(gas_UniqueCRKName(Type)), 0, 0, 0);
}

template <OdcClassRec &Factory>
OdcReturnVal
kind_read(ODC_METHOD_PARAMS)
{
  return OdcSendSuper(self, &Factory, "read", a1, a2, a3, a4, a5);
}

// A kind adds only the placeholder field "empty" to the record, so it has nothing of its own to
// release before the superclass frees the rest.
template <OdcClassRec &Class>
OdcReturnVal
kind_free(ODC_METHOD_PARAMS)
{
  return OdcSendSuper(self, &Class, "free", 0, 0, 0, 0, 0);
}

// ---- SymCrk.

OdcReturnVal
sym_write(ODC_METHOD_PARAMS)
{
  // A failed write fails the save.
  return OdcSendSuper(self, &SymCrkClassRec, "write", a1, a2, 0, 0, 0) ? 1 : 0;
}

// A null collection, or one without edge_data, gives an empty list. sym_initiate takes that as
// "nothing to define" and not as a failure.
std::vector<Edge *>
edges_of(const gblEdgeCollection *c)
{
  std::vector<Edge *> out;
  if (c && c->edge_data)
    for (int i = 0; i < c->num_edges; i++)
      out.push_back(c->edge_data[i].edge);
  return out;
}

// Mouth edges, front edges and faces are defined in that order, and an empty group is skipped.
// With 0 mouth edges, 3 front edges and 1 face, only the front and face calls are made. If all
// three groups are empty, the front lists are still rebuilt and the answer is 1.
OdcReturnVal
sym_initiate(ODC_METHOD_PARAMS)
{
  const auto *faces = arg_ptr<const gblFaceCollection>(a1);
  std::vector<Edge *> mouth = edges_of(arg_ptr<const gblEdgeCollection>(a2));
  std::vector<Edge *> front = edges_of(arg_ptr<const gblEdgeCollection>(a3));
  std::vector<Face *> surface;
  if (faces && faces->face_data)
    for (int i = 0; i < faces->num_faces; i++)
      surface.push_back(faces->face_data[i].face);
  const int n_mouth = static_cast<int>(mouth.size()), n_front = static_cast<int>(front.size());
  const int n_faces = static_cast<int>(surface.size());
  if (n_mouth > 0 && !red_set_symmcrkedge(self, n_mouth, mouth.data()))
    return 0;
  if (n_front > 0 && !red_set_symmcrkfront(self, n_front, front.data()))
    return 0;
  if (n_faces > 0 && !red_set_symmcrkface(self, n_faces, surface.data()))
    return 0;
  // The front lists are rebuilt on the geometry model, and only after the definitions have
  // succeeded, since they are read from what those have just set.
  red_setmodel(GEO_MODEL);
  OdcSendSuper(self, &SymCrkClassRec, "fillFrontLists", 0, 0, 0, 0, 0);
  return 1;
}

// Works from the regions that meet at the given edge, so the edge must still exist in the geometry
// model. A null edge, an empty data base or no current model gives 0 before anything is changed.
OdcReturnVal
sym_delete_crack(ODC_METHOD_PARAMS)
{
  auto *edge = arg_ptr<Edge>(a1);
  if (!edge || red_i_emptydb())
    return 0;
  set_level(GEO);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  if (!m)
    return 0;
  // The region at the head of the model's list is remembered so that the loop below leaves it
  // alone.
  Region *r0 = m->mr_ptr;
  int n = 0;
  red_g_nre(edge, &n);
  // The list has at least one slot. With no regions around the edge that slot stays null, the loop
  // skips it, and only the crack codes are removed.
  std::vector<Region *> around(static_cast<std::size_t>(n > 0 ? n : 1), nullptr);
  if (n > 0)
    red_g_relist(edge, around.data(), n);
  // The same region can be listed more than once around an edge, and its interface faces must be
  // deleted once only. A list r1, r0, r1, r2 leads to deletions for r1 and r2.
  std::vector<Region *> done;
  for (Region *r : around) {
    if (!r || r == r0 || std::find(done.begin(), done.end(), r) != done.end())
      continue;
    done.push_back(r);
    red_d_sdmregion(r);
    // The geometry model is made current again after a deletion, so that the next round and the
    // removal of the codes do not depend on the level red_d_sdmregion leaves behind.
    red_setmodel(GEO_MODEL);
  }
  // The codes go last, and this call alone decides the answer; the region deletions report nothing
  // here.
  return red_del_hier_crkcode(self) ? 1 : 0;
}

// A symmetry crack cannot grow or merge: each request is refused with its message, and the
// answer says so, so that no propagation loop goes on as if the crack had grown.
OdcReturnVal
refuse(const char *message)
{
  utl_echo_printf("%s\n", message);
  return 0;
}

OdcReturnVal
sym_show_new_front(ODC_METHOD_PARAMS)
{
  return refuse("SymCrk: Unable to show new front for symmetry crack.");
}

OdcReturnVal
sym_grow_crack(ODC_METHOD_PARAMS)
{
  return refuse("SymCrk: Unable to grow symmetry crack.");
}

OdcReturnVal
sym_tear_more_faces(ODC_METHOD_PARAMS)
{
  return refuse("SymCrk: Unable to tear more faces for symmetry crack.");
}

const OdcSelEntry surf_sels[] = {
    {"free", kind_free<SurfCrkClassRec>},
    {"initiatePartThru", InitiatePartThru},
    {"initiatePennySurf", InitiatePennySurf},
    {"initiateSurfLoop", InitiateSurfLoop},
};
const OdcSelEntry intern_sels[] = {
    {"free", kind_free<InternCrkClassRec>},
    {"initiatePennyIntern", InitiatePennyIntern},
};
// Messages are matched by these strings, so a spelling must agree with the senders'. The refused
// selectors have to be listed: without an entry the request would be inherited and the ordinary
// growth code would run on a symmetry crack.
const OdcSelEntry sym_sels[] = {
    {"free", kind_free<SymCrkClassRec>},
    {"write", sym_write},
    {"initiate", sym_initiate},
    {"deleteCrack", sym_delete_crack},
    {"propagateFront", PropagateFront},
    {"showNewFront", sym_show_new_front},
    {"growCrack", sym_grow_crack},
    {"tearMoreFaces", sym_tear_more_faces},
    {"merge", Merge},
    {"getFEMJIntegralPts", SymCrkGetFEMJIntegralPts},
    {"computeFEMJIntegral", SymCrkComputeFEMJIntegral},
};
// Adding or dropping an entry stops the build until this count is changed too, which guards
// against losing an override unnoticed.
static_assert(std::size(sym_sels) == 11, "the symmetry crack answers eleven selectors itself");

// The offset is counted from the start of the whole record, not from the start of the kind's own
// part.
const OdcInstItem surf_items[] = {{"empty", static_cast<int>(offsetof(SurfCrkRec, surf.empty))}};
const OdcInstItem intern_items[] = {
    {"empty", static_cast<int>(offsetof(InternCrkRec, intern.empty))}};
const OdcInstItem sym_items[] = {{"empty", static_cast<int>(offsetof(SymCrkRec, sym.empty))}};

const OdcSelEntry surf_factory_sels[] = {{"new", kind_new<SurfCrkFactoryRec, gasSurfCrack>},
                                         {"read", kind_read<SurfCrkFactoryRec>}};
const OdcSelEntry intern_factory_sels[] = {{"new", kind_new<InternCrkFactoryRec, gasInternCrack>},
                                           {"read", kind_read<InternCrkFactoryRec>}};
const OdcSelEntry sym_factory_sels[] = {{"new", kind_new<SymCrkFactoryRec, gasSymCrack>},
                                        {"read", kind_read<SymCrkFactoryRec>}};

} // namespace

// The size given is that of the full record. Its inherited parts come first and in the
// superclass's order, so inherited methods find their fields at the same offsets in a crack of
// this kind.
ODC_DEFINE_CLASS(SurfCrk,
                 "SurfCrk",
                 ThreeDCrk,
                 sizeof(SurfCrkRec),
                 surf_sels,
                 std::size(surf_sels),
                 surf_items,
                 std::size(surf_items),
                 surf_factory_sels,
                 std::size(surf_factory_sels));
ODC_DEFINE_CLASS(InternCrk,
                 "InternCrk",
                 ThreeDCrk,
                 sizeof(InternCrkRec),
                 intern_sels,
                 std::size(intern_sels),
                 intern_items,
                 std::size(intern_items),
                 intern_factory_sels,
                 std::size(intern_factory_sels));
ODC_DEFINE_CLASS(SymCrk,
                 "SymCrk",
                 ThreeDCrk,
                 sizeof(SymCrkRec),
                 sym_sels,
                 std::size(sym_sels),
                 sym_items,
                 std::size(sym_items),
                 sym_factory_sels,
                 std::size(sym_factory_sels));

// Null crack data returns 0 with nothing touched. Missing corners or front points also answer 0,
// but the front is still rebuilt from the start vertex in the crack data.
OdcReturnVal
InitiatePartThru(ODC_METHOD_PARAMS)
{
  auto *d = arg_ptr<CrkNclDsc>(a1);
  auto *corners = arg_ptr<Vertex *>(a2);
  auto *front = arg_ptr<Intrp_pts>(a3);
  if (!d)
    return 0;
  const int inserted = front && corners ? red_ncl_partthrucrk(self, d->n_crke, d->e_list, d->v_list,
                                                              d->v_begin.vertex, d->v_end.vertex,
                                                              corners[0], corners[1], front)
                                        : 0;
  return finish_nucleation(self, inserted, d->v_begin.vertex);
}

// Unlike the part-through case, a2 is one vertex and not an array of two, and it is passed on
// without a null test.
OdcReturnVal
InitiatePennySurf(ODC_METHOD_PARAMS)
{
  auto *d = arg_ptr<CrkNclDsc>(a1);
  auto *front = arg_ptr<Intrp_pts>(a3);
  if (!d)
    return 0;
  const int inserted =
      front ? red_ncl_pennysurfcrk(self, d->n_crke, d->e_list, d->v_list, d->v_begin.vertex,
                                   d->v_end.vertex, arg_ptr<Vertex>(a2), front)
            : 0;
  return finish_nucleation(self, inserted, d->v_begin.vertex);
}

// There is no corner argument, so the front points arrive in a2. The tip is searched for only
// after the nucleation has run, because it is one of the vertices found on the finished crack.
OdcReturnVal
InitiateSurfLoop(ODC_METHOD_PARAMS)
{
  auto *d = arg_ptr<CrkNclDsc>(a1);
  auto *front = arg_ptr<Intrp_pts>(a2);
  if (!d)
    return 0;
  const int inserted = front ? red_ncl_surfloopcrk(self, d->n_crke, d->e_list, d->v_list,
                                                   d->v_begin.vertex, d->v_end.vertex, front)
                             : 0;
  return finish_nucleation(self, inserted, first_tip(self));
}

// The tolerance arrives as a pointer to double and is narrowed to float; a null pointer means 0.
// There is no early return: without a center or points the answer is 0, yet the front lists are
// rebuilt.
OdcReturnVal
InitiatePennyIntern(ODC_METHOD_PARAMS)
{
  const auto *tol = arg_ptr<const double>(a1);
  auto *center = arg_ptr<GeoPoint>(a2);
  auto *points = arg_ptr<GeoPoint>(a3);
  const int inserted =
      center && points
          ? red_ncl_intrpennycrk(self, tol ? static_cast<float>(*tol) : 0.0f, center, points)
          : 0;
  return finish_nucleation(self, inserted, first_tip(self));
}

OdcReturnVal
PropagateFront(ODC_METHOD_PARAMS)
{
  return refuse("SymCrk: Unable to propagate symmetry crack.");
}

OdcReturnVal
Merge(ODC_METHOD_PARAMS)
{
  return refuse("SymCrk: Unable to merge symmetry cracks together.");
}
