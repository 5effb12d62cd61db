// Walks of a shell crack: along one side from an end, around a tip through the faces of the
// main side, the crack-point list of the crack-closure computation, the side codes kept
// consistent on every level, and the tip frame.

#include "CrkObj/crk_point.h"
#include "CrkObj/crk_shell.h"

#include "Ait/ait.h"
#include "Geo/geo_object.h"
#include "Red/red_adj.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"

#include <cmath>
#include <cstdint>

namespace {

// Follows a shell crack through the current model, edge by edge along one side or face by face
// around a tip, and gathers what it meets in vectors or in the crack's point list. The boundary
// walk feeds the side codes, the links from edges to the crack and the point list; the wedge walk
// feeds the choice of main-side elements. Both the tip lookups and the links read the codes sMain
// and sOther, so the codes have to be set first. Point-list slots count from 1 and are shifted by
// the tip offset kept for each crack end.
Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

int
num(char *answer)
{
  // The query returns its integer in a pointer-typed result, so it goes through intptr_t before it
  // is narrowed to int.
  return static_cast<int>(reinterpret_cast<intptr_t>(answer));
}

GeoPoint
coords(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  if (v)
    sas_vertex(GET_XYZ, arg(v->a_ptr), arg(&p), 0, 0);
  return p;
}

Vertex *
other_end(Edge *e, Vertex *v)
{
  Vertex *v0 = nullptr, *v1 = nullptr;
  red_g_ve(e, &v0, &v1);
  // A vertex that does not end the edge yields v0, so callers pass one already known to lie on it.
  return v0 == v ? v1 : v0;
}

bool
ends_at(Edge *e, Vertex *v)
{
  Vertex *v0 = nullptr, *v1 = nullptr;
  red_g_ve(e, &v0, &v1);
  return v0 == v || v1 == v;
}

Model *
current_model()
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return m;
}

// Every walk stops after this many steps: no chain of the current model is longer.
int
step_bound()
{
  int n = 0;
  if (Model *m = current_model()) {
    Edge *first = m->me_ptr;
    // The edges form a ring; coming back to the first one ends the count, where a test for null
    // alone would not.
    for (Edge *e = first; e; e = e->e_next == first ? nullptr : e->e_next)
      n++;
  }
  return n + 2;
}

std::vector<Face *>
faces_of(Edge *e)
{
  const int n = red_g_nfe_unique(e);
  std::vector<Face *> out(static_cast<size_t>(n > 0 ? n : 0), nullptr);
  if (n > 0)
    red_g_f_on_e(e, out.data(), n);
  return out;
}

// In face f, the first edge other than edge that ends at v.
Edge *
next_at(Face *f, Edge *edge, Vertex *v)
{
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge *> es(static_cast<size_t>(n > 0 ? n : 0), nullptr);
  if (n > 0)
    red_g_eflist(f, es.data(), n);
  for (Edge *e : es)
    if (e && e != edge && ends_at(e, v))
      return e;
  return nullptr;
}

Face *
geo_parent(Face *msh_face)
{
  sasTopEntity ent{};
  // Only FACE is accepted below, so presetting REGION makes a lookup that fills nothing in read as
  // "no parent".
  ent.type = REGION;
  ent.top.f = nullptr;
  sas_GetMshFaceParentEntity(msh_face, GEO, &ent);
  return ent.type == FACE ? ent.top.f : nullptr;
}

void
fill_far(Vertex *tip, std::vector<WedgeEntry> *list)
{
  for (WedgeEntry &w : *list)
    w.far_v = w.e ? other_end(w.e, tip) : nullptr;
}

DSentity
opposite(DSentity side)
{
  return side == sMain ? sOther : sMain;
}

} // namespace

int
AdjCrkEntities(Vertex *v, Vertex *verts[2], Edge *edges[2])
{
  int n = 0;
  // A third crack edge at v is ignored, and slots beyond the returned count keep what the caller
  // put there.
  for (Edge *e : red_vertex_edges(v))
    if (e && sas_EdgeIsPartOfCrk(e) && n < 2) {
      edges[n] = e;
      verts[n] = other_end(e, v);
      n++;
    }
  return n;
}

// Appends each vertex with the edge that leaves it, then the last vertex with no edge: a crack
// A-B-C walked from A gives (A, AB), (B, BC), (C, null). The list is not cleared first.
void
FillBdryLST(Vertex *v_start, std::vector<BdryEntry> *list)
{
  Vertex *vs[2] = {nullptr, nullptr};
  Edge *es[2] = {nullptr, nullptr};
  if (!v_start || !list)
    return;
  if (AdjCrkEntities(v_start, vs, es) == 0) {
    list->push_back({v_start, nullptr});
    return;
  }
  // From a vertex inside the chain the walk goes one way only, along es[0].
  Vertex *prev = v_start, *cur = vs[0];
  Edge *edge = es[0];
  const int bound = step_bound();
  for (int step = 0;; step++) {
    list->push_back({prev, edge});
    // Only the vertex ahead is tested, so the walk may start at a tip. The step bound ends it on a
    // closed chain that has no tip.
    if (sas_VtIsTip(cur) || step >= bound)
      break;
    if (AdjCrkEntities(cur, vs, es) != 2)
      break;
    // Of the two crack edges at cur, this picks the one not just walked; otherwise the walk would
    // turn back.
    const int k = es[0] == edge ? 1 : 0;
    prev = cur;
    cur = vs[k];
    edge = es[k];
  }
  list->push_back({cur, nullptr});
}

// Finds the vertex of a level that descends from geometry vertex g by scanning the level's
// vertices for one whose GEO parent is g. It leaves that level's model selected, even when nothing
// is found, so the caller has to push and pop the model around it.
Vertex *
ChildVt(int level, Vertex *g)
{
  if (level < GEO || level > MSH || !g)
    return nullptr;
  red_setmodel(static_cast<M_sub_type>(level + 1));
  if (level == GEO)
    return g;
  Model *m = current_model();
  if (!m)
    return nullptr;
  Vertex *first = m->mv_ptr;
  for (Vertex *v = first; v; v = v->v_next == first ? nullptr : v->v_next) {
    sasTopEntity ent{};
    ent.type = REGION;
    ent.top.v = nullptr;
    switch (level) {
    case SDM:
      sas_GetSdmVtParentEntity(v, GEO, &ent);
      break;
    case SRG:
      sas_GetSrgVtParentEntity(v, GEO, &ent);
      break;
    case SDV:
      sas_GetSdvVtParentEntity(v, GEO, &ent);
      break;
    default:
      sas_GetMshVtParentEntity(v, GEO, &ent);
      break;
    }
    if (ent.type == VERTEX && ent.top.v == g)
      return v;
  }
  return nullptr;
}

// Repeats the boundary walk on each level from GEO to MSH and writes one side code along it and
// the opposite code on the mates. An end without a vertex counts as done, and a level without a
// matching vertex is passed over.
bool
UpdateSides(OdcObject crk, int start)
{
  ShellCrkPart *p = ShellCrkData(crk);
  if (!p || start < 0 || start > 1)
    return false;
  Vertex *g = p->end_vt[start];
  if (!g)
    return true;
  redPushModel();
  for (int lv = GEO; lv <= MSH; lv++) {
    Vertex *v = ChildVt(lv, g);
    if (!v)
      continue;
    std::vector<BdryEntry> walk;
    FillBdryLST(v, &walk);
    if (walk.empty() || !walk[0].e)
      continue;
    // The first edge decides the side for the whole walk; a code other than sMain is taken as
    // sOther.
    const DSentity side = sas_GetDSedge(walk[0].e) == sMain ? sMain : sOther;
    const DSentity other = opposite(side);
    for (const BdryEntry &b : walk) {
      if (b.e) {
        sas_SetDSedge(b.e, side);
        if (Edge *m = sas_GetMateEdge(b.e))
          sas_SetDSedge(m, other);
      }
      // A tip belongs to both sides, so it gets no side code.
      if (!sas_VtIsTip(b.v)) {
        sas_SetDSvt(b.v, side);
        if (Vertex *m = sas_GetMateVt(b.v))
          sas_SetDSvt(m, other);
      }
    }
  }
  redPopModel();
  // An end that is not a tip holds the main-side vertex of its pair: the far end, and the
  // start end too when the walk began on the other side.
  for (const int end : {start == 1 ? 0 : 1, start}) {
    Vertex *v = p->end_vt[end];
    if (!p->is_tip[end] && v && sas_GetDSvt(v) == sOther && sas_GetMateVt(v))
      p->end_vt[end] = sas_GetMateVt(v);
  }
  return true;
}

// Attaches the crack to the main-side edge of each pair, going over to the mate when the walk runs
// along the other side. It selects no model and reads the side codes as they stand.
void
UpdateFSlinks(OdcObject crk)
{
  ShellCrkPart *p = ShellCrkData(crk);
  if (!p || !p->end_vt[0])
    return;
  std::vector<BdryEntry> walk;
  FillBdryLST(p->end_vt[0], &walk);
  for (const BdryEntry &b : walk) {
    if (!b.e)
      continue;
    Edge *e = sas_GetDSedge(b.e) == sMain ? b.e : sas_GetMateEdge(b.e);
    if (e)
      sas_SetCrkGeoEdge(e, crk);
  }
}

namespace {

// Looks for an edge that already carries the wanted code before falling back on the mate of an
// opposite one, so a direct match wins whatever the order of the edges at the tip.
Edge *
tip_edge(Vertex *tip, DSentity want)
{
  if (!tip)
    return nullptr;
  const std::vector<Edge *> es = red_vertex_edges(tip);
  for (Edge *e : es)
    if (e && sas_GetDSedge(e) == want)
      return e;
  for (Edge *e : es)
    if (e && sas_GetDSedge(e) == opposite(want))
      return sas_GetMateEdge(e);
  return nullptr;
}

} // namespace

Edge *
TipEdgeOnMain(Vertex *tip)
{
  return tip_edge(tip, sMain);
}

Edge *
TipEdgeOnOther(Vertex *tip)
{
  return tip_edge(tip, sOther);
}

int
AdjThings(Edge *edge, Vertex *v, Edge *adj_e[2], Face *adj_f[2])
{
  return AdjThings_nm(edge, v, adj_e, adj_f, nullptr);
}

// Collects up to two faces on the edge and, in the same slot, the next edge of that face at v,
// which may be null. A non-null g_face keeps only mesh faces lying on that geometry face, which
// singles out one sheet where several meet.
int
AdjThings_nm(Edge *edge, Vertex *v, Edge *adj_e[2], Face *adj_f[2], Face *g_face)
{
  int n = 0;
  if (!edge)
    return 0;
  for (Face *f : faces_of(edge)) {
    if (n == 2)
      break;
    if (!f || (g_face && geo_parent(f) != g_face))
      continue;
    adj_f[n] = f;
    adj_e[n] = next_at(f, edge, v);
    n++;
  }
  return n;
}

// Turns around the tip from the main-side edge, storing each edge with the face that follows it.
// With faces f0 and f1 between main edge e0 and other-side edge e2, the list is (e0, f0), (e1,
// f1), (e2, null).
void
FillWedgeLST(Vertex *tip, std::vector<WedgeEntry> *list)
{
  Edge *e0 = TipEdgeOnMain(tip);
  if (!e0 || !list)
    return;
  Edge *ae[2] = {nullptr, nullptr};
  Face *af[2] = {nullptr, nullptr};
  if (AdjThings(e0, tip, ae, af) == 0) {
    list->push_back({nullptr, e0, nullptr});
    fill_far(tip, list);
    return;
  }
  Face *cur_f = af[0];
  Edge *cur_e = ae[0], *prev_e = e0;
  list->push_back({nullptr, prev_e, cur_f});
  const int bound = step_bound();
  // Reaching the other side of the crack ends the turn; an edge with fewer than two faces ends it
  // at a free boundary.
  for (int step = 0; cur_e && sas_GetDSedge(cur_e) != sOther && step < bound; step++) {
    const int n = AdjThings(cur_e, tip, ae, af);
    if (n < 2)
      break;
    // The slot that holds the face just crossed also holds the edge it was entered by, so both
    // tests step forward into the same new face.
    Face *next_f = af[0] != cur_f ? af[0] : af[1];
    Edge *next_e = ae[0] != prev_e ? ae[0] : ae[1];
    prev_e = cur_e;
    cur_e = next_e;
    cur_f = next_f;
    list->push_back({nullptr, prev_e, cur_f});
  }
  list->push_back({nullptr, cur_e, nullptr});
  fill_far(tip, list);
}

// Same turn as FillWedgeLST, but confined to the geometry face under the first mesh face. It ends
// where an edge no longer has two mesh faces of that geometry face, not at a side code.
void
FillWedgeLST_nm(Vertex *tip, std::vector<WedgeEntry> *list)
{
  Edge *e0 = TipEdgeOnMain(tip);
  if (!e0 || !list)
    return;
  Edge *ae[2] = {nullptr, nullptr};
  Face *af[2] = {nullptr, nullptr};
  if (AdjThings(e0, tip, ae, af) == 0) {
    list->push_back({nullptr, e0, nullptr});
    fill_far(tip, list);
    return;
  }
  list->push_back({nullptr, e0, af[0]});
  Face *common = geo_parent(af[0]);
  Face *cur_f = af[0];
  Edge *cur_e = ae[0], *prev_e = e0;
  const int bound = step_bound();
  for (int step = 0; cur_e && step < bound; step++) {
    if (AdjThings_nm(cur_e, tip, ae, af, common) != 2)
      break;
    Face *next_f = af[0] != cur_f ? af[0] : af[1];
    Edge *next_e = ae[0] != prev_e ? ae[0] : ae[1];
    list->push_back({nullptr, cur_e, next_f});
    prev_e = cur_e;
    cur_e = next_e;
    cur_f = next_f;
  }
  list->push_back({nullptr, cur_e, nullptr});
  fill_far(tip, list);
}

// Lists the boundary element numbers met while turning from the main side, up to a limit on the
// summed angle. The list is cleared first, so a tip without a main edge leaves it empty.
void
ElemsOnMainSide(Vertex *tip, std::vector<int> *elems)
{
  if (!elems)
    return;
  elems->clear();
  Edge *e0 = TipEdgeOnMain(tip);
  if (!e0)
    return;
  std::vector<WedgeEntry> wedge;
  // Two or more faces on the main edge call for the walk that stays on one geometry face.
  if (red_g_nfe_unique(e0) < 2)
    FillWedgeLST(tip, &wedge);
  else
    FillWedgeLST_nm(tip, &wedge);
  const GeoPoint at = coords(tip);
  double sum = 0.0;
  for (size_t i = 0; i < wedge.size(); i++) {
    const GeoPoint a = coords(wedge[i].far_v), b = coords(wedge[(i + 1) % wedge.size()].far_v);
    sum += GeoAngPtAboutPt(&at, &a, &b);
    // The element that takes the sum past the limit is left out with those after it: angles of 1.5
    // each give 1.5, 3.0, 4.5, so two elements are kept.
    if (sum > 3.49)
      break;
    if (wedge[i].f)
      elems->push_back(num(sas_msh_face(GET_BEMELEM_NUM, arg(wedge[i].f->a_ptr), 0, 0, 0)));
  }
}

void
FreePtLST(ShellCrkPart *p)
{
  if (!p || !p->ptLST)
    return;
  // The point objects are reachable only through the list entries, so they are freed before the
  // list.
  for (lstPos pos = lstFIRST(p->ptLST); pos && pos != lstEND(p->ptLST);
       pos = lstNEXT(p->ptLST, pos)) {
    lstPtr d = nullptr;
    lstRETRIEVE(p->ptLST, pos, &d);
    if (d && reinterpret_cast<CrkPt *>(d)->pt_obj)
      OdcSendMsg(reinterpret_cast<CrkPt *>(d)->pt_obj, "free", 0, 0, 0, 0, 0, 0);
  }
  lstFREE(&p->ptLST);
  p->ptLST = nullptr;
}

// Rebuilds the point list from the tip outward, so slot 1 is the tip. The tip has to be a vertex
// of the mesh model, which is selected here and restored at the end.
void
FillPtLST(OdcObject crk, Vertex *tip)
{
  ShellCrkPart *p = ShellCrkData(crk);
  if (!p || !tip)
    return;
  redPushModel();
  red_setmodel(MSH_MODEL);
  FreePtLST(p);
  lstINIT(&p->ptLST, static_cast<int>(sizeof(CrkPt)));
  std::vector<BdryEntry> walk;
  FillBdryLST(tip, &walk);
  // The walk stays on one side, so its first edge tells whether main and mate have to be swapped
  // for the later points.
  const DSentity side =
      !walk.empty() && walk[0].e && sas_GetDSedge(walk[0].e) == sOther ? sOther : sMain;
  for (const BdryEntry &b : walk) {
    Vertex *main_v = b.v, *mate_v = b.v;
    // At a tip both node numbers are the same, as they are for a vertex without a mate.
    if (!sas_VtIsTip(b.v)) {
      Vertex *m = sas_GetMateVt(b.v);
      if (side != sMain && m) {
        main_v = m;
        mate_v = b.v;
      } else {
        mate_v = m ? m : b.v;
      }
    }
    CrkPt pt{};
    pt.main_nd = num(sas_msh_vertex(GET_NODE_NUM, arg(main_v->a_ptr), 0, 0, 0));
    pt.mate_nd = num(sas_msh_vertex(GET_NODE_NUM, arg(mate_v->a_ptr), 0, 0, 0));
    Ait3DVect at{};
    AitGetCoord(pt.main_nd, &at);
    GeoPoint xyz{static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z)};
    pt.pt_obj = OdcSendFactoryMsg(PointClass, "new", OdcPtrToArg(&xyz), OdcPtrToArg("X"), 0, 0, 0);
    lstINSERT(p->ptLST, reinterpret_cast<lstPtr>(&pt), lstEND(p->ptLST));
  }
  redPopModel();
}

// Turns a count k from a crack end into a slot between 1 and the list size. With a tip offset of
// 3, k = 2 gives slot 5 in a list of 10 but slot 4 in a list of 4. An empty list still gives 1, so
// callers check for that themselves.
int
CS(const ShellCrkPart *p, int end, int k)
{
  const int n = p && p->ptLST ? lstSIZE(p->ptLST) : 0;
  int slot = k + (p && end >= 0 && end <= 1 ? p->tip[end] : 0);
  if (slot > n)
    slot = n;
  if (slot < 1)
    slot = 1;
  return slot;
}

CrkPt *
CSdataPtr(const ShellCrkPart *p, int end, int k)
{
  if (!p || !p->ptLST || lstSIZE(p->ptLST) == 0)
    return nullptr;
  lstPtr d = nullptr;
  lstRETRIEVE(p->ptLST, lstNUM(p->ptLST, CS(p, end, k)), &d);
  return reinterpret_cast<CrkPt *>(d);
}

// Adds the straight distances between successive slots from k = 1 onward. Beyond the end of the
// list CS returns the last slot for both points, so those steps add nothing.
float
ZipShutLength(const ShellCrkPart *p, int end, int k)
{
  auto location = [](const CrkPt *c) {
    GeoPoint g{0, 0, 0};
    if (c && c->pt_obj)
      OdcSendMsg(c->pt_obj, "location", OdcPtrToArg(&g), 0, 0, 0, 0, 0);
    return g;
  };
  float len = 0.0f;
  for (int i = 1; i <= k; i++) {
    const GeoPoint a = location(CSdataPtr(p, end, i)), b = location(CSdataPtr(p, end, i + 1));
    len += std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
  }
  return len;
}

// Answers from the first use of the geometry edge that starts at the crack's main-side start
// vertex: the orientation of its face use, reversed when the face runs opposite to its surface.
// Without such a use the answer is false.
bool
MainOnN2(OdcObject crk, Edge *msh_edge)
{
  ShellCrkPart *p = ShellCrkData(crk);
  if (!p || !msh_edge || !p->end_vt[0])
    return false;
  sasTopEntity ent{};
  ent.type = REGION;
  ent.top.e = nullptr;
  sas_GetMshEdgeParentEntity(msh_edge, GEO, &ent);
  if (ent.type != EDGE || !ent.top.e)
    return false;
  Edge *g = ent.top.e;
  redPushModel();
  red_setmodel(GEO_MODEL);
  Vertex *v = p->end_vt[0];
  // The uses are matched by vertex, so the start has to be the main-side one of the pair.
  if (sas_GetDSvt(v) == sOther && sas_GetMateVt(v))
    v = sas_GetMateVt(v);
  bool result = false;
  int n = 0;
  red_g_neue(g, &n);
  Edgeuse *eu = nullptr;
  red_g_eue(g, FIRST, &eu);
  for (int i = 0; i < n && eu; i++) {
    if (eu->euvu_ptr && eu->euvu_ptr->vuv_ptr == v) {
      if (eu->upptr == LOOPUSE && eu->up.eulu_ptr && eu->up.eulu_ptr->lufu_ptr) {
        Faceuse *fu = eu->up.eulu_ptr->lufu_ptr;
        result = fu->orientation == SAME || fu->orientation == OUTSIDE;
        if (fu->fuf_ptr && sgOpposite(fu->fuf_ptr))
          result = !result;
      }
      break;
    }
    red_g_eue(g, NEXT, &eu);
  }
  redPopModel();
  return result;
}

OdcReturnVal
ShellTipCoordSys(ODC_METHOD_PARAMS)
{
  auto *tip = static_cast<Vertex *>(OdcArgToPtr(a1));
  auto *out = static_cast<sgCoordSys *>(OdcArgToPtr(a2));
  if (!tip || !out)
    return 0;
  redPushModel();
  red_setmodel(GEO_MODEL);
  Edge *e = TipEdgeOnMain(tip);
  if (!e) {
    redPopModel();
    return 0;
  }
  GeoPoint at = coords(tip);
  GeoPointPar t = 0;
  segClstParToPt(e, &at, &t);
  sgCoordSys sys{};
  segLocalSys(e, &t, &sys);
  Vertex *s = nullptr;
  segStartVt(e, &s);
  // An edge that starts at the tip has n1 and n2 both reversed; turning two axes together is a
  // half turn and keeps the frame's handedness.
  if (s == tip) {
    sys.n1 = {-sys.n1.x, -sys.n1.y, -sys.n1.z};
    sys.n2 = {-sys.n2.x, -sys.n2.y, -sys.n2.z};
  }
  *out = sys;
  redPopModel();
  return 1;
}
