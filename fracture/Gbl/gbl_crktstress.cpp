// The T-stress commands of the shell fracture pages: the nodes, coordinates and displacements
// that the shell crack needs, gathered from the analysis results for a picked tip.
#include "Gbl/gbl_crktstress.h"

#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_int.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"
#include "Utl/utl_echo.h"

#include <cstdint>
#include <vector>

namespace {

using gbl_crk::arg;
using gbl_crk::send;

// The contour code handles four-node elements only. The number sizes its local arrays and is also
// the count that faces and element connectivities must match.
constexpr int kContourNodes = 4;

Sas_arg
sa(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// These queries deliver a number in a return value typed as a pointer. The pointer's own value is
// the number, so 57 means node 57, and it must not be dereferenced.
long
as_number(const char *r)
{
  return static_cast<long>(reinterpret_cast<intptr_t>(r));
}

aitNode
node_of(Vertex *msh_vertex)
{
  return as_number(sas_msh_vertex(GET_NODE_NUM, sa(msh_vertex->a_ptr), 0, 0, 0));
}

aitElem
elem_of(Face *msh_face)
{
  return as_number(sas_msh_face(GET_BEMELEM_NUM, sa(msh_face->a_ptr), 0, 0, 0));
}

// The type is preset to MODEL, so if the lookup writes nothing the callers see neither VERTEX nor
// EDGE and refuse the vertex.
sasTopEntity
geo_parent(Vertex *msh_vertex)
{
  sasTopEntity p{};
  p.type = MODEL;
  sas_GetMshVtParentEntity(msh_vertex, GEO, &p);
  return p;
}

// The geometry tip vertex of a picked mesh vertex, or null when it is no crack tip.
Vertex *
geo_tip(VtxPnt *tip)
{
  if (!tip || !tip->vertex)
    return nullptr;
  // The pick is a mesh vertex, while the tip property belongs to geometry. Only a mesh vertex that
  // sits on a geometry vertex can pass; one inside a geometry edge is refused.
  const sasTopEntity p = geo_parent(tip->vertex);
  if (p.type != VERTEX || !p.top.v || !sas_VtIsTip(p.top.v))
    return nullptr;
  return p.top.v;
}

// Fetches position and displacement together, taking the first three response values as the
// displacement. The position may already be written when the response fails, so neither output
// counts unless the answer is true.
bool
node_data(aitNode node, GeoPoint *coord, GeoPoint *disp)
{
  Ait3DVect p{};
  if (AitGetDiscreteCoord(node, &p) != 1)
    return false;
  *coord = GeoPoint{p.x, p.y, p.z};
  float *values = nullptr;
  int *codes = nullptr;
  if (AitGetNodeResponse(node, &values, &codes) != 1 || !values)
    return false;
  *disp = GeoPoint{values[0], values[1], values[2]};
  return true;
}

// The squared distance is enough to tell which point is nearer, and it saves the root: differences
// 3, 4 and 0 give 25.
float
dist2(const GeoPoint &a, const GeoPoint &b)
{
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

int
t_disp(VtxPnt *tip, VtxPnt *two, const char *selector)
{
  Vertex *v_tip = geo_tip(tip);
  if (!v_tip) {
    utl_echo_printf("The vertex chosen is not a crack tip.\n");
    return 0;
  }
  if (!two || !two[0].vertex || !two[1].vertex)
    return 0;
  GblKeepLevel level;
  Vertex *a = two[0].vertex, *b = two[1].vertex;
  Vertex *ma = sas_GetMateVt(a), *mb = sas_GetMateVt(b);
  // A vertex without a mate stands in for its own mate. Its pair then holds the same node twice,
  // and the displacement difference across that pair is zero.
  ma = ma ? ma : a;
  mb = mb ? mb : b;
  // The crack object is looked up from the first of the two vertices. A parent edge or a parent
  // vertex each needs its own lookup; another kind of parent leads to no crack.
  const sasTopEntity pa = geo_parent(a);
  OdcObject crk = 0;
  if (pa.type == EDGE) {
    if (!sas_GetCrkGeoEdge(pa.top.e, &crk) || !crk) {
      utl_echo_printf("The vertex chosen is not part of a crack.\n");
      return 0;
    }
  } else if (pa.type == VERTEX) {
    if (!sas_VtIsPartOfCrk(pa.top.v)) {
      utl_echo_printf("The vertex chosen is not part of a crack.\n");
      return 0;
    }
    if (!sas_GetCrkGeoVt(pa.top.v, &crk) || !crk)
      return 0;
  } else {
    utl_echo_printf("gbl_crk_t_disp: Cannot find crack object. \n");
    return 0;
  }
  DispCorrData d[4] = {};
  // The crack receives the points in this fixed order: first vertex, its mate, second vertex, its
  // mate. All four must be read before it is called.
  Vertex *order[4] = {a, ma, b, mb};
  for (int i = 0; i < 4; i++)
    if (!node_data(node_of(order[i]), &d[i].coord, &d[i].disp))
      return 0;
  return send(crk, selector, arg(v_tip), arg(d)) ? 1 : 0;
}

int
t_contour(VtxPnt *tip, gblFaceCollection *faces, bool gn)
{
  Vertex *v_tip = geo_tip(tip);
  if (!v_tip) {
    utl_echo_printf("The vertex chosen is not a crack tip.\n");
    return 0;
  }
  GblKeepLevel level;
  OdcObject crk = 0;
  if (!sas_GetCrkGeoVt(v_tip, &crk) || !crk) {
    utl_echo_printf("Cannot find a crack object from a given crack tip.\n");
    return 0;
  }
  if (!faces || faces->num_faces <= 0 || !faces->face_data)
    return 0;
  // This vector owns the element data, and cd only points into it. It must therefore live until
  // both selectors below have returned.
  std::vector<El_ContourData> el(size_t(faces->num_faces), El_ContourData{});
  ContourData cd{faces->num_faces, faces->face_data, el.data()};
  // Although cd is passed by value, the data comes back, because the function writes through the
  // el_contour pointer.
  if (!gbl_assign_contour(v_tip, cd)) {
    utl_echo_printf(gn ? "Cannot assign data for contour integral in gbl_crk_t_contour_gn.\n"
                       : "Cannot assign data for contour integral in gbl_crk_t_contour.\n");
    return 0;
  }
  // The two methods run one after the other on the same contour data. If the first fails, the
  // second is not tried.
  if (!send(crk, gn ? "computeTintGN_PF" : "computeTint_PF", arg(v_tip), arg(&cd))) {
    utl_echo_printf("Cannot compute contour integral using Eshelby point force method\n");
    return 0;
  }
  if (!send(crk, gn ? "computeTintGN_BR" : "computeTint_BR", arg(v_tip), arg(&cd))) {
    utl_echo_printf("Cannot compute contour integral using Betti Reciprocal theorem\n");
    return 0;
  }
  return 1;
}

} // namespace

int
gbl_crk_t_disp(VtxPnt *tip, VtxPnt *two)
{
  return t_disp(tip, two, "computeTdsp");
}

int
gbl_crk_t_disp_gn(VtxPnt *tip, VtxPnt *two)
{
  return t_disp(tip, two, "computeTdspGN");
}

int
gbl_crk_t_contour(VtxPnt *tip, gblFaceCollection *faces)
{
  return t_contour(tip, faces, false);
}

int
gbl_crk_t_contour_gn(VtxPnt *tip, gblFaceCollection *faces)
{
  return t_contour(tip, faces, true);
}

// On entry nd[0] names the starting node; the rest are filled by going round the element from
// there. With connectivity 11, 12, 13, 14 and nd[0] = 13, k is 2 and nd becomes 13, 14, 11, 12. A
// start node that is not in the element gives 0 and leaves nd unchanged.
int
gbl_contour_nd_order(aitElem elem, int *nd)
{
  int count = 0;
  int conn[16] = {};
  if (!nd || AitGetConnectivity(elem, &count, conn) != 1 || count != kContourNodes)
    return 0;
  int k = -1;
  for (int i = 0; i < count; i++)
    if (conn[i] == nd[0])
      k = i;
  if (k < 0)
    return 0;
  for (int i = 1; i < count; i++)
    nd[i] = conn[(k + i) % count];
  return 1;
}

// Tells by which side the next element, elem, joins the current one, whose ordered nodes are nd.
// Neighbours run along a shared side in opposite directions. For nd = 1, 2, 3, 4, a neighbour 4,
// 3, 7, 8 has 3 after 4 and gives 2; a neighbour 9, 1, 4, 10 has 1 before 4 and gives 3. Without
// such a side the answer is 0.
int
gbl_contour_edge_idx(aitElem elem, int *nd)
{
  int count = 0;
  int conn[16] = {};
  if (!nd || AitGetConnectivity(elem, &count, conn) != 1 || count <= 0 || count > 16)
    return 0;
  for (int i = 0; i < count; i++) {
    if (conn[i] != nd[3])
      continue;
    if (conn[(i + 1) % count] == nd[2])
      return 2;
    if (conn[(i + count - 1) % count] == nd[0])
      return 3;
  }
  return 0;
}

int
gbl_assign_contour(Vertex *v_tip, ContourData cd)
{
  if (!v_tip || cd.num_elems <= 0 || !cd.face_data || !cd.el_contour)
    return 0;
  // Each face is checked before any contour data is written, so the fixed arrays of four below
  // fit. A null face keeps its counts at 0 and is refused as well.
  for (int k = 0; k < cd.num_elems; k++) {
    Face *f = cd.face_data[k].face;
    int ne = 0, nv = 0;
    if (f) {
      red_g_nef(f, &ne);
      red_g_nvf(f, &nv);
    }
    if (ne != kContourNodes || nv != kContourNodes)
      return 0;
  }
  // The start: the node of the first crack edge of the first face nearer to the tip.
  Edge *edges[kContourNodes] = {};
  red_g_eflist(cd.face_data[0].face, edges, kContourNodes);
  Edge *start_edge = nullptr;
  for (Edge *e : edges) {
    sasTopEntity p{};
    p.type = MODEL;
    sas_GetMshEdgeParentEntity(e, GEO, &p);
    if (p.type == EDGE && p.top.e && sas_EdgeIsPartOfCrk(p.top.e)) {
      start_edge = e;
      break;
    }
  }
  if (!start_edge)
    return 0;
  Vertex *v0 = nullptr, *v1 = nullptr;
  red_g_ve(start_edge, &v0, &v1);
  const GeoPoint tip = gbl_vertex_xyz(v_tip);
  GeoPoint c0{}, c1{}, unused{};
  const aitNode n0 = node_of(v0), n1 = node_of(v1);
  if (!node_data(n0, &c0, &unused) || !node_data(n1, &c1, &unused))
    return 0;
  // Squared distances of 4 and 9 choose n0; on a tie n1 is taken.
  int start = int(dist2(c0, tip) < dist2(c1, tip) ? n0 : n1);

  // Walks the faces in the order given, so consecutive ones must share a side. Each element is
  // numbered from the node handed on by the one before it, and a break in the chain ends with 0.
  for (int k = 0; k < cd.num_elems; k++) {
    const aitElem elem = elem_of(cd.face_data[k].face);
    int nd[kContourNodes] = {start, 0, 0, 0};
    if (!gbl_contour_nd_order(elem, nd))
      return 0;
    El_ContourData &e = cd.el_contour[k];
    e.num_nodes = kContourNodes;
    for (int i = 0; i < kContourNodes; i++)
      if (!node_data(nd[i], &e.coord[i], &e.disp[i]))
        return 0;
    // The last element has no successor and is treated as if the walk went straight on.
    const int idx =
        k + 1 == cd.num_elems ? 2 : gbl_contour_edge_idx(elem_of(cd.face_data[k + 1].face), nd);
    if (idx == 2) {
      const float q[kContourNodes] = {1, 0, 0, 1};
      for (int i = 0; i < kContourNodes; i++)
        e.q[i] = q[i];
      // Going straight on, the shared side is nd[2] to nd[3], and nd[3] starts the next element.
      // For elements 1, 2, 3, 4 and 4, 3, 7, 8 started at 1, the second starts at 4. Node 4 has
      // weight 1 and node 3 weight 0 in both, so the weights agree along the side.
      start = nd[3];
    } else if (idx == 3) {
      // At a corner the walk turns about nd[0], which also lies in the next element, so start
      // stays as it is. Only that node has weight 1, and nd[3], second in the next element, has
      // weight 0 in both.
      const float q[kContourNodes] = {1, 0, 0, 0};
      for (int i = 0; i < kContourNodes; i++)
        e.q[i] = q[i];
    } else {
      return 0;
    }
  }
  return 1;
}
