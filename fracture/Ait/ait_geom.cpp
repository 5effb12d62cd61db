// Node positions (plain and moved to their layer), the shell normal at a node and the layer
// properties of an element, as the numbering needs them.
#include "Ait/ait_int.h"

#include "Gas/gas_gp.h"
#include "Gas/gas_mp.h"
#include "Red/red_adj.h"
#include "Red/red_locate.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_msh.h"
#include "Sas/sas_sgquery.h"

// Answers 8 for a node number outside 1..num_nodes and 3 when no position can be found; *p is
// written only on success. A node on an edge takes the mesh edge's mid-side coordinate, with
// sas_GetENodeCoords as the fallback.
AitStatus
AitGetCoord(aitNode node, Ait3DVect *p)
{
  if (node < 1 || node > ait.num_nodes)
    return 8;
  const aitNodeMapping &n = ait.nodes[node];
  GeoPoint g{};
  if (n.type == VERTEX)
    sas_vertex(GET_XYZ, ait_a(static_cast<Vertex *>(n.top)->a_ptr), ait_a(&g), 0, 0);
  else if (n.type == EDGE) {
    if (!sas_msh_edge(GET_MIDSIDE_COORD, ait_a(static_cast<Edge *>(n.top)->a_ptr), ait_a(&g), 0,
                      0) &&
        !sas_GetENodeCoords(static_cast<Edge *>(n.top), &g))
      return 3;
  } else
    return 3;
  *p = {g.x, g.y, g.z};
  return 1;
}

// The normal comes from the parent geometry surface, not from the flat mesh face: the node's
// parameters on the mesh face are found first, then the local system of the parent face is
// evaluated there.
AitStatus
AitGetElemNormal(aitElem elem, aitNode node, Ait3DVect *out)
{
  if (elem < 1 || elem > ait.num_elems)
    return 9;
  if (node < 1 || node > ait.num_nodes)
    return 8;
  const aitElemMapping &el = ait.elems[elem];
  if (el.type != FACE)
    return 3;
  Face *f = static_cast<Face *>(el.top);
  const sasTopEntity p = ait_parent_of_face(f);
  if (p.type != FACE)
    return 3;
  const aitNodeMapping &n = ait.nodes[node];
  GeoSurfPar par{};
  int found = 0;
  {
    // The mesh level is needed only for the parameter lookup; the closing brace gives the caller's
    // level back before the geometry is evaluated.
    AitOnLevel on(MSH_MODEL);
    if (n.type == EDGE) {
      found = sas_GetENodeParCoords(static_cast<Edge *>(n.top), f, &par);
    } else if (n.type == VERTEX) {
      Vertexuse *vu = nullptr;
      // The parameters are read from the vertex use on this very face, since one vertex can have
      // different (u, v) on each face that meets there.
      if (red_chk_vuonface(static_cast<Vertex *>(n.top), f, &vu) == 1 && vu && vu->a_ptr) {
        sas_vertexuse(GET_UV, ait_a(vu->a_ptr), ait_a(&par), 0, 0);
        found = 1;
      }
    }
  }
  if (!found)
    return 3;
  sgCoordSys sys{};
  sgLocalSys(p.top.f, &par, &sys);
  GeoPoint nn = sys.n3;
  // A face of sense sOther runs against its surface, so the normal is turned round to follow the
  // face.
  if (sas_GetDSface(p.top.f) == sOther)
    nn = {-nn.x, -nn.y, -nn.z};
  *out = {nn.x, nn.y, nn.z};
  return 1;
}

// Moves the plain position along the shell normal by the node's eccentricity: a node at (1, 2, 0)
// with eccent 0.5 and normal (0, 0, 1) lands at (1, 2, 0.5).
AitStatus
AitGetDiscreteCoord(aitNode node, Ait3DVect *out)
{
  Ait3DVect p{};
  const AitStatus st = AitGetCoord(node, &p);
  if (st != 1)
    return st;
  const aitNodeMapping &n = ait.nodes[node];
  // The mesh faces around the node's entity; the first with the most layers gives the normal.
  std::vector<Face *> around;
  {
    AitOnLevel on(MSH_MODEL);
    sasTopEntity at{};
    at.type = n.type;
    // AitGetCoord has succeeded, so the type is VERTEX or EDGE here and the plain else is enough.
    if (n.type == VERTEX)
      at.top.v = static_cast<Vertex *>(n.top);
    else
      at.top.e = static_cast<Edge *>(n.top);
    around = ait_faces_around(at);
  }
  Face *best = nullptr;
  int best_layers = 0;
  for (Face *f : around) {
    if (!f)
      continue;
    const sasTopEntity pf = ait_parent_of_face(f);
    if (pf.type != FACE)
      continue;
    const int nl = gas_GetGPNumLayers(ait_face_gp(pf.top.f));
    // Starting from 0 with a strict comparison keeps the earlier face on a tie and passes over
    // faces without layers.
    if (nl > best_layers) {
      best = f;
      best_layers = nl;
    }
  }
  Ait3DVect nv{0, 0, 0};
  if (best) {
    const aitElem el = ait_n(sas_msh_face(GET_BEMELEM_NUM, ait_a(best->a_ptr), 0, 0, 0));
    if (AitGetElemNormal(el, node, &nv) != 1)
      nv = {0, 0, 0};
  }
  // Without a shell face around the node the position stays where it is.
  *out = {p.x + n.eccent * nv.x, p.y + n.eccent * nv.y, p.z + n.eccent * nv.z};
  return 1;
}

// The outputs are written only after both the parent face and its layer are found, so they stay as
// they were on 8 or 3. The material is answered as the slot of the layer's mp_num, not as that key
// itself.
AitStatus
AitGetGeomProps(
    aitElem elem, float *thickness, float *eccent, aitMat *mat, int *conn_opt, int *geo_type)
{
  if (elem < 1 || elem > ait.num_elems)
    return 9;
  Face *F = AitGetElemParentFace(elem);
  gasLP lp{};
  if (!F || !ait_face_layer(F, ait.elems[elem].layer_num, &lp))
    return 3;
  int slot = 0;
  gas_GetSlotMPs(lp.mp_num, &slot);
  *thickness = lp.thickness;
  *eccent = lp.offset;
  *mat = slot;
  *conn_opt = lp.conn_low_layer;
  *geo_type = lp.geo_type;
  return 1;
}
