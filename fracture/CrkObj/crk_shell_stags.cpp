// The records a shell crack writes into the STAGS coupler model: its crack block, its crack
// records (G-5, and G-6 per node pair) and the partition records (G-2) that tie the crack nodes
// of the uncracked layers together. Every record is written from the side walk on the mesh
// level from end 0.
#include "CrkObj/crk_shell.h"

#include "Ait/ait.h"
#include "Dgb/dgb_stags_rec.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

int
node_of(Vertex *v)
{
  if (!v || !v->a_ptr)
    return 0;
  return static_cast<int>(reinterpret_cast<intptr_t>(
      sas_msh_vertex(GET_NODE_NUM, reinterpret_cast<Sas_arg>(v->a_ptr), 0, 0, 0)));
}

// One point of the walk: the walked vertex, its main and mate vertices and their nodes.
struct WalkPt {
  Vertex *v;
  Vertex *main_v, *mate_v;
  int main_nd, mate_nd;
  bool tip;
};

struct Walk {
  std::vector<BdryEntry> entries;
  std::vector<WalkPt> pts;
};

// The points of a walk whose side is side: at a tip the tip twice, else the walked vertex as
// main vertex on the main side and as mate vertex on the other.
std::vector<WalkPt>
points_of(const std::vector<BdryEntry> &entries, DSentity side)
{
  std::vector<WalkPt> pts;
  for (const BdryEntry &b : entries) {
    WalkPt pt{b.v, b.v, b.v, 0, 0, sas_VtIsTip(b.v) != 0};
    if (!pt.tip) {
      Vertex *m = sas_GetMateVt(b.v);
      if (side != sMain && m) {
        pt.main_v = m;
      } else if (m) {
        pt.mate_v = m;
      }
    }
    pt.main_nd = node_of(pt.main_v);
    pt.mate_nd = node_of(pt.mate_v);
    pts.push_back(pt);
  }
  return pts;
}

// The side of a walk: the side code of its first edge.
DSentity
side_of(const std::vector<BdryEntry> &entries)
{
  return !entries.empty() && entries[0].e && sas_GetDSedge(entries[0].e) == sOther ? sOther : sMain;
}

// The walk from end 0 on the mesh level, which the caller has made current.
Walk
walk_of(OdcObject crk)
{
  Walk w;
  ShellCrkPart *p = ShellCrkData(crk);
  if (!p || !p->end_vt[0])
    return w;
  Vertex *start = ChildVt(MSH, p->end_vt[0]);
  if (!start)
    return w;
  FillBdryLST(start, &w.entries);
  w.pts = points_of(w.entries, side_of(w.entries));
  return w;
}

// The mesh level for the life of the object.
class OnMsh {
public:
  OnMsh()
  {
    redPushModel();
    red_setmodel(MSH_MODEL);
  }
  ~OnMsh()
  {
    redPopModel();
  }
  OnMsh(const OnMsh &) = delete;
  OnMsh &operator=(const OnMsh &) = delete;
};

std::vector<int>
ints_of(lstHandle list)
{
  std::vector<int> out;
  const int n = lstSIZE(list);
  for (int i = 1; i <= n; i++) {
    lstPtr d = nullptr;
    lstRETRIEVE(list, lstNUM(list, i), &d);
    out.push_back(*reinterpret_cast<int *>(d));
  }
  return out;
}

// The elements of a walk point: the main side's sector at a tip, else those about the main
// node (on every layer when all_layers).
std::vector<int>
elems_of(const WalkPt &pt, bool all_layers)
{
  std::vector<int> elems;
  if (pt.tip) {
    ElemsOnMainSide(pt.v, &elems);
    return elems;
  }
  lstHandle list = nullptr;
  lstINIT(&list, static_cast<int>(sizeof(int)));
  if (all_layers)
    AitGetElemsAboutNodeLy(pt.main_nd, list);
  else
    AitGetElemsAboutNode(pt.main_nd, list);
  elems = ints_of(list);
  lstFREE(&list);
  return elems;
}

int
stag_number(int elem)
{
  int s = 0;
  if (AitAOExists())
    OdcSendMsg(AitAO(), "mapStagElNum", elem, OdcPtrToArg(&s), 0, 0, 0, 0);
  return s;
}

bool
in_list(const VtData *list, int n, Vertex *v)
{
  for (int i = 0; list && i < n; i++)
    if (list[i].vt == v)
      return true;
  return false;
}

// A node pair is closed when the active closed-crack list holds either of its vertices.
bool
ChkOpenCloseNodes(const STAGSInpData *d, const WalkPt &pt)
{
  return d && d->close &&
         (in_list(d->vt_close_data, d->num_close_vts, pt.main_v) ||
          in_list(d->vt_close_data, d->num_close_vts, pt.mate_v));
}

int
layers_at(aitNode node)
{
  int n = 0;
  AitGetNumNodes(&n);
  return node >= 1 && node <= n ? AitGetNumNodesAboutNd(node) : 0;
}

std::vector<aitNode>
layer_nodes(aitNode node)
{
  std::vector<aitNode> out(static_cast<size_t>(layers_at(node)));
  if (!out.empty())
    AitGetAllNodesAboutNd(node, out.data());
  return out;
}

} // namespace

OdcReturnVal
ShellWriteCplrDesc(ODC_METHOD_PARAMS)
{
  FILE *fp = static_cast<FILE *>(OdcArgToPtr(a1));
  if (!fp || !ShellCrkData(self))
    return 0;
  OnMsh on;
  const Walk w = walk_of(self);
  const char *name = reinterpret_cast<const char *>(OdcSendMsg(self, "nameOf", 0, 0, 0, 0, 0, 0));
  std::fprintf(fp, "%s\n", name ? name : "");
  Edge *e0 = w.entries.empty() ? nullptr : w.entries[0].e;
  if (e0 && sas_GetDSedge(e0) != sMain && sas_GetMateEdge(e0))
    e0 = sas_GetMateEdge(e0);
  std::fprintf(fp, "%s\n", e0 && MainOnN2(self, e0) ? "1" : "0");
  std::fprintf(fp, "%d\n", static_cast<int>(w.pts.size()));
  std::fprintf(fp, "%s\n", !w.pts.empty() && w.pts.front().tip ? "0" : "-1");
  std::fprintf(fp, "%s\n", !w.pts.empty() && w.pts.back().tip ? "0" : "-1");
  float E = 0, nu = 0, t = 0;
  MatAndGeomProps(self, &E, &nu, &t);
  std::fprintf(fp, "%f %f %f\n", E, nu, t);
  for (const WalkPt &pt : w.pts) {
    GeoPoint xyz{0, 0, 0};
    sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(pt.v->a_ptr), reinterpret_cast<Sas_arg>(&xyz), 0,
               0);
    Ait3DVect n{0, 0, 0};
    const std::vector<int> elems = elems_of(pt, false);
    if (!elems.empty())
      AitGetElemNormal(elems[0], pt.main_nd, &n);
    std::fprintf(fp, "%d %d\n%f %f %f\n%f %f %f\n", pt.main_nd, pt.mate_nd, xyz.x, xyz.y, xyz.z,
                 n.x, n.y, n.z);
  }
  int springs = 0;
  AitGetNumSpringElements(&springs);
  for (const WalkPt &pt : w.pts) {
    const std::vector<int> elems = elems_of(pt, true);
    std::fprintf(fp, "%d\n%d\n", pt.main_nd, static_cast<int>(elems.size()));
    for (int e : elems)
      std::fprintf(fp, "%d\n", stag_number(e) + springs);
  }
  return 1;
}

OdcReturnVal
ShellWriteSTAGSDesc(ODC_METHOD_PARAMS)
{
  FILE *fp = static_cast<FILE *>(OdcArgToPtr(a1));
  const int number = static_cast<int>(a2);
  const DgbRunSTAGS *run = static_cast<const DgbRunSTAGS *>(OdcArgToPtr(a3));
  const STAGSInpData *d = static_cast<const STAGSInpData *>(OdcArgToPtr(a4));
  const int *layer = static_cast<const int *>(OdcArgToPtr(a5));
  ShellCrkPart *p = ShellCrkData(self);
  if (!fp || !p || !run || !layer)
    return 0;
  OnMsh on;
  const Walk w = walk_of(self);
  const int n = static_cast<int>(w.pts.size()) - (p->is_tip[0] ? 1 : 0) - (p->is_tip[1] ? 1 : 0);
  if (run->CTOA_criterion)
    std::fprintf(fp, "%d %d 0 1 %f %f $(G-5) \n", number, n, run->ctoa_angle, run->ctoa_distance);
  else
    std::fprintf(fp, "%d %d 0 0 6.0 0 $(G-5) \n", number, n);
  for (const WalkPt &pt : w.pts) {
    if (pt.tip)
      continue;
    const int open = ChkOpenCloseNodes(d, pt) ? 0 : 1;
    const int main = pt.main_nd + *layer - 1, mate = pt.mate_nd + *layer - 1;
    std::fprintf(fp, "%d 1 %d %d 1 0 1 %d %d 1 0 $(G-6) \n", open, mate, mate, main, main);
  }
  return 1;
}

OdcReturnVal
ShellWriteSTAGSPartDesc(ODC_METHOD_PARAMS)
{
  FILE *fp = static_cast<FILE *>(OdcArgToPtr(a1));
  const int *layer = static_cast<const int *>(OdcArgToPtr(a2));
  if (!fp || !layer || !ShellCrkData(self))
    return 0;
  OnMsh on;
  for (const WalkPt &pt : walk_of(self).pts) {
    if (pt.tip)
      continue;
    const std::vector<aitNode> main = layer_nodes(pt.main_nd), mate = layer_nodes(pt.mate_nd);
    const size_t n = main.size() < mate.size() ? main.size() : mate.size();
    for (size_t i = 1; i <= n; i++)
      if (static_cast<int>(i) != *layer)
        std::fprintf(fp, "1, %4d, 0, 0, 1, %4d, 0, 0 $ (G-2)\n", static_cast<int>(mate[i - 1]),
                     static_cast<int>(main[i - 1]));
  }
  return 1;
}

OdcReturnVal
ShellGetNumSTAGSPartDesc(ODC_METHOD_PARAMS)
{
  int *count = static_cast<int *>(OdcArgToPtr(a2));
  if (!count || !ShellCrkData(self))
    return 0;
  OnMsh on;
  int sum = 0;
  for (const WalkPt &pt : walk_of(self).pts)
    if (!pt.tip && layers_at(pt.main_nd) > 0)
      sum += layers_at(pt.main_nd) - 1;
  *count = sum;
  return 1;
}

int
GetNumElemsOnCrack(const std::vector<BdryEntry> &walk,
                   DSentity side,
                   std::vector<int> *list,
                   int *count)
{
  if (!list || !count)
    return 0;
  OnMsh on;
  for (const WalkPt &pt : points_of(walk, side))
    for (int e : elems_of(pt, true)) {
      const int s = stag_number(e);
      bool seen = false;
      for (int x : *list)
        seen = seen || x == s;
      if (!seen)
        list->push_back(s);
    }
  *count = static_cast<int>(list->size());
  return 1;
}
