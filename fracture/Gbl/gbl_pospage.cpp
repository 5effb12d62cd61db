// The post-processing page: hooks, availability, the response prints at picked points, the
// crack-initiation frame and the OpenDX file of the displaced surface mesh.
#include "Gbl/gbl_pospage.h"

// The choosers bring the topology kernel in: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Ait/ait.h"
#include "Col/col_pick.h"
#include "Dgb/dgb_value.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Gsw/gsw_GenDisp.h"
#include "Pos/pos.h"
#include "Pos/pos_crkinit.h"
#include "Pos/pos_query.h"
#include "Pos/pos_sup.h"
#include "Red/red_adj.h"
#include "Red/red_defs.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_choosers.h"

namespace {

// The mesh-level drawing is the page's displayable object.
constexpr DspObj kMeshObject = 4;

// Prompt for the magnification in both OpenDX commands, the surface mesh and the crack front.
char dx_mag_label[] = "DEFORMATION MAGNIFICATION FACTOR";

// Shared by the page build-up and the command hook, so both leave the same level, surface type and
// active page behind.
void
pos_levels_active(void)
{
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  gbl_vldrcurr(SET_SURFTYPE, GEO, 0);
  gbl_vldrcurr(SET_ACTIVE_PAGE, kGblPosPage, 0);
}

// Guard of the response commands. An answer other than exactly 1 counts as not valid.
bool
tables_valid(void)
{
  return gbl_vldrcurr(TST_AIT_VALID, 0, 0) == 1;
}

// The query writes through the address passed as an integer. If it writes nothing the result stays
// -1, which matches no case in the printing switches and gives resp_row no row.
int
current_anal_type(void)
{
  int type = -1;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  return type;
}

// Row of the per-type response tables: types 0, 1 and 2 their own, type 4 the fourth.
int
resp_row(int anal_type)
{
  // Type 4 maps to row 3 because type 3 has no row of its own. Type 3 and unknown types give -1,
  // which a caller must test before indexing posRespData.
  switch (anal_type) {
  case 0:
  case 1:
  case 2:
    return anal_type;
  case 4:
    return 3;
  default:
    return -1;
  }
}

// Prints the slots first to last, both ends included. A negative code marks an empty slot and is
// skipped, so the arrays need at least last + 1 entries but need not be filled.
void
print_entries(const float *values, const int *codes, int first, int last)
{
  for (int i = first; i <= last; i++) {
    if (codes[i] < 0)
      continue;
    std::printf("%s..........: %+10.5e\n", pos_RespString(static_cast<posResp>(codes[i]), posFalse),
                static_cast<double>(values[i]));
  }
}

} // namespace

// ---- The page

void
gbl_bldup_pospage(void)
{
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) == 1)
    return;
  gsw_UpdateDisplayableObject(kMeshObject);
  pos_levels_active();
}

int
gbl_trdwn_pospage(void)
{
  return 1;
}

void
gbl_bldup_poscmd(void)
{
  // The mesh display is refreshed before each command, but the levels are set again only when
  // another page has become active since.
  gsw_UpdateDisplayableObject(kMeshObject);
  if (gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0) == kGblPosPage)
    return;
  pos_levels_active();
}

int
gbl_avail_pospage(void)
{
  // The page needs a loaded model that is not being opened, no dangling edges, analysis results
  // and valid tables. The tests run left to right and stop at the first that fails.
  return gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) != 1 && gbl_vldrcurr(TST_OPEN_MODEL, 0, 0) != 1 &&
                 gbl_vldrcurr(TST_SRG_DNGEDGES, 0, 0) != 1 &&
                 gbl_vldrcurr(TST_ANALRESULTS_AVAIL, 0, 0) == 1 && tables_valid()
             ? 1
             : 0;
}

// ---- Response prints

void
gbl_PrintNodalResponse(int anal_type, const float *values, const int *codes)
{
  // The analysis type decides how many leading slots hold nodal values: type 0 uses slots 0 to 20,
  // type 2 only 0 to 5. Other types print nothing.
  switch (anal_type) {
  case 0:
    print_entries(values, codes, 0, 20);
    break;
  case 1:
    print_entries(values, codes, 0, 16);
    break;
  case 2:
    print_entries(values, codes, 0, 5);
    break;
  case 4:
    print_entries(values, codes, 0, 11);
    break;
  default:
    break;
  }
}

void
gbl_PrintElemResponse(int anal_type, int layer, int elem, const float *values, const int *codes)
{
  // Only type 2 has a separate element part, so callers may call this for other types without a
  // test. The layer counts from 0 and is printed from 1; a negative elem leaves out the element
  // number, as the averaged and surface-point prints need.
  if (anal_type != 2)
    return;
  std::printf("Layer : %d  ", layer + 1);
  if (elem < 0)
    std::printf("\n");
  else
    std::printf("(Element number: %d)\n", elem);
  // These slots follow the nodal slots 0 to 5 of type 2, so both print functions can run on one
  // buffer without printing a value twice.
  print_entries(values, codes, 6, 18);
}

// ---- Nodal average

namespace {

void
print_coords(const GeoPoint &p)
{
  std::printf("   X................: %+10.5e\n", static_cast<double>(p.x));
  std::printf("   Y................: %+10.5e\n", static_cast<double>(p.y));
  std::printf("   Z................: %+10.5e\n", static_cast<double>(p.z));
}

// Slots for one response query; the highest index printed is 20. Initialising with {} leaves the
// codes at 0, which print_entries would take for a real response, so clear() must run before a
// query.
struct RespBuffers {
  float values[25];
  int codes[25];
  void clear()
  {
    for (int i = 0; i < 25; i++) {
      values[i] = 0.0f;
      codes[i] = -1;
    }
  }
};

} // namespace

// Prints the averaged values at a mesh vertex. Type 2 is printed layer by layer; the other types
// get one block, followed by the mate vertex across the crack if there is one. The result is 0 on
// every path.
int
gbl_pos_NodalAvg(VtxPnt *vt)
{
  if (!vt || !vt->vertex || !tables_valid())
    return 0;
  const int type = current_anal_type();
  RespBuffers buf{};
  GeoPoint at{};
  int ndnum = 0;
  std::printf("\nMesh Node smoothed response data");
  if (type == 2) {
    const int layers = pos_NdNumLayers(vt->vertex);
    for (int layer = 0; layer < layers; layer++) {
      // Emptied for each layer, so that a slot this layer does not fill cannot show the value of
      // the layer before.
      buf.clear();
      int num_elem = 0;
      pos_AvgNodeData_STAGS(vt->vertex, layer, &at, &ndnum, &num_elem, buf.values, buf.codes);
      std::printf("   (Node Number: %d)\n", ndnum);
      std::printf("Layer : %d  \n", layer + 1);
      std::printf("Number of Elements Around Node: %d \n", num_elem);
      print_coords(at);
      gbl_PrintNodalResponse(type, buf.values, buf.codes);
      gbl_PrintElemResponse(type, layer, -1, buf.values, buf.codes);
    }
    // Type 2 ends here, so no mate block is printed for it.
    return 0;
  }
  buf.clear();
  pos_AvgNodeData(vt->vertex, &at, &ndnum, buf.values, buf.codes);
  std::printf("   (Node Number: %d)\n", ndnum);
  print_coords(at);
  gbl_PrintNodalResponse(type, buf.values, buf.codes);
  Vertex *mate = sas_GetMateVt(vt->vertex);
  if (mate && sas_VtHasMate(vt->vertex)) {
    std::printf("\nOther Crack Face Information");
    // The buffer, at and ndnum are reused for the mate. Clearing keeps values of the first crack
    // face out of the second block.
    buf.clear();
    pos_AvgNodeData(mate, &at, &ndnum, buf.values, buf.codes);
    std::printf("   (Node Number: %d)\n", ndnum);
    print_coords(at);
    gbl_PrintNodalResponse(type, buf.values, buf.codes);
  }
  return 0;
}

// ---- Surface point

int
gbl_pos_SurfPoint(Map_pnt *pt)
{
  if (!pt || !pt->face || !tables_valid())
    return 0;
  const int type = current_anal_type();
  gbl_chk_mapcoords(GEO, pt);
  const int layers = pos_SurfPointNumLayers(pt);
  // Decides whether nodal values are printed per layer. With three layers and conn 0 the nodal
  // block appears once, for layer 0, and layers 2 and 3 add only their element part; with conn set
  // each layer gets its own heading and nodal block.
  const int conn = pos_SurfPointConnOpt(pt);
  std::printf("\nSurface Point Information (number of layers: %d)\n", layers);
  if (conn)
    std::printf("Layer : %d  \n", 1);
  print_coords(GeoPoint{pt->x, pt->y, pt->z});
  RespBuffers buf{};
  buf.clear();
  // Layer 0 is queried outside the loop, so it is printed even if the layer count is 0.
  pos_SurfPointData(pt, 0, buf.values, buf.codes, 0);
  gbl_PrintNodalResponse(type, buf.values, buf.codes);
  gbl_PrintElemResponse(type, 0, -1, buf.values, buf.codes);
  for (int layer = 1; layer < layers; layer++) {
    buf.clear();
    pos_SurfPointData(pt, layer, buf.values, buf.codes, 0);
    if (conn) {
      std::printf("Layer : %d  \n", layer + 1);
      gbl_PrintNodalResponse(type, buf.values, buf.codes);
    }
    gbl_PrintElemResponse(type, layer, -1, buf.values, buf.codes);
  }
  if (sas_GetMateFace(pt->face)) {
    std::printf("\nOther Crack Face Information");
    buf.clear();
    // The same point is queried again with 2 instead of 0 as the last argument, which asks for the
    // other crack face. Only layer 0 is printed for it.
    pos_SurfPointData(pt, 0, buf.values, buf.codes, 2);
    gbl_PrintNodalResponse(type, buf.values, buf.codes);
    gbl_PrintElemResponse(type, 0, -1, buf.values, buf.codes);
  }
  return 0;
}

// ---- Element node

int
gbl_pos_ElemNode(gblMshFaceVertex *fv)
{
  if (!fv || !fv->mshface || !fv->mshvertex.vertex || !tables_valid())
    return 0;
  const int type = current_anal_type();
  Face *face = fv->mshface;
  Vertex *vt = fv->mshvertex.vertex;
  // The attribute call hands the node number back in its pointer-sized result, so it is cast to an
  // integer and never dereferenced.
  const aitNode picked = static_cast<aitNode>(reinterpret_cast<intptr_t>(
      sas_msh_vertex(GET_NODE_NUM, reinterpret_cast<Sas_arg>(vt->a_ptr), 0, 0, 0)));
  const int layers = pos_ElemNdNumLayers(face);
  // Plays the part conn has for a surface point: when set, each further layer prints its own node
  // number, position and nodal values; otherwise only the element part is repeated.
  const int opt = AitNodeRivetOpt(picked);
  std::printf("\nMesh Node on Element Information (number of layers: %d)\n", layers);
  RespBuffers buf{};
  GeoPoint at{};
  int ndnum = 0, elnum = -1;
  buf.clear();
  pos_ElemNodeData(face, vt, 0, &at, &ndnum, &elnum, buf.values, buf.codes);
  if (opt)
    std::printf("Layer : %d  ", 1);
  std::printf("   (Node Number: %d)\n", ndnum);
  print_coords(at);
  gbl_PrintNodalResponse(type, buf.values, buf.codes);
  gbl_PrintElemResponse(type, 0, elnum, buf.values, buf.codes);
  for (int layer = 1; layer < layers; layer++) {
    buf.clear();
    // Reset along with the buffer, so that a query that sets no element number prints the layer
    // without one instead of repeating the last.
    elnum = -1;
    pos_ElemNodeData(face, vt, layer, &at, &ndnum, &elnum, buf.values, buf.codes);
    if (opt) {
      std::printf("Layer : %d  ", layer + 1);
      std::printf("   (Node Number: %d)\n", ndnum);
      print_coords(at);
      gbl_PrintNodalResponse(type, buf.values, buf.codes);
    }
    gbl_PrintElemResponse(type, layer, elnum, buf.values, buf.codes);
  }
  // The vertex mate alone decides whether the other crack face is printed; the face mate only
  // chooses the element to query.
  Vertex *mate_vt = sas_VtHasMate(vt) ? sas_GetMateVt(vt) : nullptr;
  Face *mate_face = sas_GetMateFace(face);
  if (mate_vt) {
    std::printf("\nOther Crack Face Information");
    // The mate vertex lies on the mate face; without one it is looked for on the picked face.
    buf.clear();
    elnum = -1;
    pos_ElemNodeData(mate_face ? mate_face : face, mate_vt, 0, &at, &ndnum, &elnum, buf.values,
                     buf.codes);
    gbl_PrintNodalResponse(type, buf.values, buf.codes);
    gbl_PrintElemResponse(type, 0, elnum, buf.values, buf.codes);
  }
  return 0;
}

// ---- Crack-mouth displacements

namespace {

// One crack-mouth line: node number, position and the displacements present among the
// averaged values (a component no value carries is left out).
void
print_mouth_vertex(Vertex *v)
{
  // Uses the same smoothed values as gbl_pos_NodalAvg, so both commands report the same
  // displacements for a node.
  RespBuffers buf{};
  buf.clear();
  GeoPoint at{};
  int ndnum = 0;
  pos_AvgNodeData(v, &at, &ndnum, buf.values, buf.codes);
  std::printf(" %d ", ndnum);
  std::printf(" %10.5e %10.5e %10.5e ", static_cast<double>(at.x), static_cast<double>(at.y),
              static_cast<double>(at.z));
  // The components are found by their code, not by a fixed slot, and the first slot with the code
  // wins. The outer loop fixes the output order X, Y, Z whatever the order of the slots.
  for (const posResp code : {DISPL_X, DISPL_Y, DISPL_Z}) {
    for (int i = 0; i < 25; i++) {
      if (buf.codes[i] == static_cast<int>(code)) {
        std::printf(" %10.5e ", static_cast<double>(buf.values[i]));
        break;
      }
    }
  }
  std::printf("\n");
}

} // namespace

void
gbl_pos_crk_disp(void)
{
  if (!tables_valid() || current_anal_type() == 2)
    return;
  std::printf("\nCrack mouth node displacements:");
  std::printf(" Node#    X    Y    Z    X-Disp    Y-Disp    Z-Disp");
  // The current model is saved here and restored by redPopModel at the end. An early return added
  // between the two would leave the mesh level current.
  redPushModel();
  red_setmodel(MSH_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Vertex *first = m ? m->mv_ptr : nullptr;
  // The vertex list is a ring, so the walk ends when the next vertex is the first again. That test
  // stands after the work, so a ring of one vertex is still visited; with no model the loop does
  // not start.
  for (Vertex *v = first; v; v = v->v_next) {
    // Picks the vertices on the open boundary of the crack. The mate is printed directly after its
    // partner, so the two lines of a pair can be compared for the opening.
    if (sas_GetDSvt(v) == sOther && sas_GetDCvt(v) == vOpenBdry) {
      print_mouth_vertex(v);
      if (Vertex *mate = sas_GetMateVt(v))
        print_mouth_vertex(mate);
    }
    if (v->v_next == first)
      break;
  }
  redPopModel();
}

// ---- Crack initiation

int
gbl_pos_crk_init(void)
{
  if (!tables_valid())
    return 0;
  const int type = current_anal_type();
  if (type != 0 && type != 1)
    return 0;
  int node = 0, elem = 0;
  float stress[6] = {};
  pos_MaxTension(&node, &elem, stress);
  aitNode at = 0;
  // For type 0 node is a position in the element's connectivity, counted from 0: with node 2 and
  // nodes 5, 9, 14 the node number is 14. For type 1 node is already the node number. The range
  // test must come before the lookup.
  if (type == 0) {
    if (elem <= 0)
      return 0;
    int count = 0, nodes[AIT_MAX_ELEM_NODES] = {};
    if (AitGetConnectivity(elem, &count, nodes) != 1 || node < 0 || node >= count)
      return 0;
    at = nodes[node];
  } else {
    at = node;
  }
  // Node numbers start at 1, so zero or less means no node was found.
  if (at <= 0)
    return 0;
  Ait3DVect p{};
  if (AitGetCoord(at, &p) != 1)
    return 0;
  pos_crk_init(GeoPoint{p.x, p.y, p.z}, stress);
  return 0;
}

// ---- OpenDX model file

int
gbl_dx_write_model(FILE *fp,
                   const std::vector<std::array<float, 3>> &positions,
                   const std::vector<std::array<int, 3>> &triangles,
                   const std::vector<std::array<int, 4>> &quads,
                   const std::vector<std::optional<float>> &data)
{
  const int n = static_cast<int>(positions.size());
  std::fprintf(fp, "object 1 class array type float rank 1 shape 3 items %d data follows\n", n);
  for (const auto &p : positions)
    std::fprintf(fp, "%f %f %f\n", static_cast<double>(p[0]), static_cast<double>(p[1]),
                 static_cast<double>(p[2]));
  std::fprintf(fp, "attribute \"dep\" string \"positions\"\n");
  const bool tri = !triangles.empty(), quad = !quads.empty();
  // Without connections no field can be described. The positions are already written by then, so
  // the caller has to discard the file on 0.
  if (!tri && !quad)
    return 0;
  // Object numbers are given in writing order after the positions. Triangles alone give
  // connections 2 and data 3; triangles and quads give 2 and 3, with data as 4.
  int object = 2;
  if (tri) {
    std::fprintf(fp, "object %d class array type int rank 1 shape 3 items %d data follows\n",
                 object++, static_cast<int>(triangles.size()));
    for (const auto &t : triangles)
      std::fprintf(fp, "%d %d %d\n", t[0], t[1], t[2]);
    std::fprintf(fp, "attribute \"element type\" string \"triangles\"\n");
    std::fprintf(fp, "attribute \"ref\" string \"positions\"\n");
  }
  if (quad) {
    std::fprintf(fp, "object %d class array type int rank 1 shape 4 items %d data follows\n",
                 object++, static_cast<int>(quads.size()));
    for (const auto &q : quads)
      std::fprintf(fp, "%d %d %d %d\n", q[0], q[1], q[2], q[3]);
    std::fprintf(fp, "attribute \"element type\" string \"quads\"\n");
    std::fprintf(fp, "attribute \"ref\" string \"positions\"\n");
  }
  const int data_object = object;
  std::fprintf(fp, "object %d class array type float rank 0 items %d data follows\n", data_object,
               n);
  // The data depend on the positions, so exactly n values must follow. A node without a value, or
  // beyond the end of data, is written as 0.
  for (int i = 0; i < n; i++) {
    const size_t k = static_cast<size_t>(i);
    if (k < data.size() && data[k])
      std::fprintf(fp, "%12.6g\n", static_cast<double>(*data[k]));
    else
      std::fprintf(fp, "%f\n", 0.0);
  }
  std::fprintf(fp, "attribute \"dep\" string \"positions\"\n");
  std::fprintf(fp, "object \"gear\" class field\n");
  std::fprintf(fp, "  component \"positions\" value 1\n");
  // The numbers named here must match the order in which the connection objects were written
  // above: triangles first, and quads as 2 only when there are no triangles.
  if (tri && quad) {
    std::fprintf(fp, "  component \"connections_tri\" value 2\n");
    std::fprintf(fp, "  component \"connections_quad\" value 3\n");
  } else if (tri) {
    std::fprintf(fp, "  component \"connections_tri\" value 2\n");
  } else {
    std::fprintf(fp, "  component \"connections_quad\" value 2\n");
  }
  std::fprintf(fp, "  component \"data\" value %d\n", data_object);
  std::fprintf(fp, "end\n");
  // The stream keeps its error flag once set, so this one test covers the writes above.
  return std::ferror(fp) ? 0 : 1;
}

int
gbl_write_DXfmt(FILE *fp)
{
  if (!fp || AitInitialize(aitGET) != 1)
    return 0;
  // The row is checked before the table is indexed and before any dialog opens.
  const int row = resp_row(current_anal_type());
  if (row < 0)
    return 0;
  const posRespDesc &desc = posRespData[row];
  std::vector<char *> names;
  for (int i = 0; i < desc.num_responses && desc.responses[i]; i++)
    names.push_back(const_cast<char *>(desc.responses[i]));
  // The chooser takes no count, so the null entry marks the end of the list.
  names.push_back(nullptr);
  const int pick = BlockingScrollList(names.data());
  // A cancelled chooser ends the command as a cancelled magnification does.
  if (pick < 0 || pick >= desc.num_responses)
    return 0;
  // The code of the response, not its place in the list, is kept, since the node slots are
  // searched by code below.
  const int chosen = static_cast<int>(desc.resp_code[pick]);
  dgbFloatValue mag{1.0f, dx_mag_label};
  if (!DgbBlockingFloatValue(&mag))
    return 0;

  // Negative counts are refused here because the counts become unsigned vector sizes below.
  int num_nodes = 0, num_elems = 0;
  if (AitGetNumNodes(&num_nodes) != 1 || AitGetNumElements(&num_elems) != 1 || num_nodes < 0 ||
      num_elems < 0)
    return 0;
  const int n_node_vals = AitGetLengthNodeFvals();
  const int n_elem_vals = AitGetLengthElemFvals();
  std::vector<std::array<float, 3>> positions(static_cast<size_t>(num_nodes));
  // Per node: its own values first, then the element-node values of the element seen last.
  std::vector<std::vector<float>> vals(static_cast<size_t>(num_nodes));
  std::vector<std::vector<int>> codes(static_cast<size_t>(num_nodes));
  // Nodes count from 1 and the vectors from 0, hence nd - 1 throughout. A node that cannot be read
  // ends the whole write, since a gap would leave a false position in the file.
  for (int nd = 1; nd <= num_nodes; nd++) {
    Ait3DVect p{};
    float *v = nullptr;
    int *c = nullptr;
    if (AitGetCoord(nd, &p) != 1 || AitGetNodeResponse(nd, &v, &c) != 1 || !v || !c ||
        n_node_vals < 3)
      return 0;
    const float m = mag.float_value;
    // The first three nodal values are taken as the displacements, which is why fewer than three
    // are refused above. With x = 10, magnification 50 and displacement 0.02 the written x is 11.
    positions[static_cast<size_t>(nd - 1)] = {p.x + m * v[0], p.y + m * v[1], p.z + m * v[2]};
    auto &nv = vals[static_cast<size_t>(nd - 1)];
    auto &nc = codes[static_cast<size_t>(nd - 1)];
    nv.assign(v, v + n_node_vals);
    nc.assign(c, c + n_node_vals);
  }
  std::vector<std::array<int, 3>> triangles;
  std::vector<std::array<int, 4>> quads;
  for (int el = 1; el <= num_elems; el++) {
    int count = 0, nodes[AIT_MAX_ELEM_NODES] = {};
    // An element that cannot be read is skipped and the write goes on, unlike a node: the file is
    // then only short of one element.
    if (AitGetConnectivity(el, &count, nodes) != 1 || count < 0 || count > AIT_MAX_ELEM_NODES)
      continue;
    for (int k = 0; k < count; k++) {
      const int nd = nodes[k];
      if (nd < 1 || nd > num_nodes)
        continue;
      float *v = nullptr;
      int *c = nullptr;
      if (n_elem_vals <= 0 || AitGetElemResponse(el, k, &v, &c) != 1 || !v || !c)
        continue;
      auto &nv = vals[static_cast<size_t>(nd - 1)];
      auto &nc = codes[static_cast<size_t>(nd - 1)];
      // Cuts the node back to its own values before appending, so the values of an earlier element
      // are replaced, not piled up. With 6 nodal and 13 element values a shared node always ends
      // at 19 entries. Values and codes must be resized together to stay parallel.
      nv.resize(static_cast<size_t>(n_node_vals));
      nc.resize(static_cast<size_t>(n_node_vals));
      nv.insert(nv.end(), v, v + n_elem_vals);
      nc.insert(nc.end(), c, c + n_elem_vals);
    }
    AitCoreTopologyType topo{};
    if (AitGetCoreTopology(el, &topo) != 1)
      continue;
    const auto valid = [&](int k) { return k < count && nodes[k] >= 1 && nodes[k] <= num_nodes; };
    // Only the first three or four nodes of an element are used. OpenDX orders a quad's corners
    // row by row, not around its edge, so the nodes go out as 0, 3, 1, 2: the element 5, 6, 9, 8
    // becomes 4, 7, 5, 8, counted from 0.
    if (topo == aitTRIANGLE && valid(0) && valid(1) && valid(2))
      triangles.push_back({nodes[0] - 1, nodes[1] - 1, nodes[2] - 1});
    else if (topo == aitQUADRILATERAL && valid(0) && valid(1) && valid(2) && valid(3))
      quads.push_back({nodes[0] - 1, nodes[3] - 1, nodes[1] - 1, nodes[2] - 1});
  }
  std::vector<std::optional<float>> data(static_cast<size_t>(num_nodes));
  for (size_t i = 0; i < data.size(); i++) {
    // The node's own values stand before the element values, so they win when both carry the
    // chosen code. A node without the code keeps an empty entry.
    for (size_t k = 0; k < codes[i].size(); k++) {
      if (codes[i][k] == chosen) {
        data[i] = vals[i][k];
        break;
      }
    }
  }
  return gbl_dx_write_model(fp, positions, triangles, quads, data);
}

int
gbl_pos_DataExplorer(int choice)
{
  // Choice 4 ends the command before any file is asked for.
  if (choice == 4 || gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) == 1)
    return 0;
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM] = {};
  if (gbl_getopen_outputfile("dx", &fp, fname, 1) != 1 || !fp)
    return 0;
  const std::string name(fname);
  const int r = gbl_write_DXfmt(fp);
  // Closed before the possible removal below, because some platforms do not delete an open file.
  gbl_close_userfile(fp);
  // Nothing of a cancelled or failed write is left behind.
  if (r != 1)
    std::remove(name.c_str());
  return r;
}

// ---- OpenDX crack-front file

void
gbl_dx_write_front(FILE *fp, const std::vector<std::array<float, 3>> &positions)
{
  const int n = static_cast<int>(positions.size());
  std::fprintf(fp, "object 1 class array type float rank 1 shape 3 items %d data follows\n", n);
  for (const auto &p : positions)
    std::fprintf(fp, "%f %f %f\n", static_cast<double>(p[0]), static_cast<double>(p[1]),
                 static_cast<double>(p[2]));
  std::fprintf(fp, "attribute \"dep\" string \"positions\"\n");
  // n points make n - 1 line segments: 5 positions give the 4 pairs 0 1 to 3 4. The test keeps the
  // count at 0, not -1, for an empty list.
  std::fprintf(fp, "object 2 class array type int rank 1 shape 2 items %d data follows\n",
               n > 0 ? n - 1 : 0);
  for (int i = 0; i + 1 < n; i++)
    std::fprintf(fp, "%d %d\n", i, i + 1);
  std::fprintf(fp, "attribute \"ref\" string \"positions\"\n");
  std::fprintf(fp, "attribute \"element type\" string \"lines\"\n");
  std::fprintf(fp, "object \"gear\" class field\n");
  std::fprintf(fp, "  component \"positions\" value 1\n");
  std::fprintf(fp, "  component \"connections\" value 2\n");
  std::fprintf(fp, "end\n");
}

namespace {

// The front from the first front-tip vertex of the mesh level, along front-boundary edges; it
// stops where no further edge leads on or where the walk comes back to a vertex it holds. A
// closed front (a crack inside the body: no tip) is walked from its first front vertex once
// round, and that vertex ends the list again, so that the line closes.
std::vector<Vertex *>
front_vertices(void)
{
  std::vector<Vertex *> out;
  redPushModel();
  red_setmodel(MSH_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Vertex *first = m ? m->mv_ptr : nullptr;
  Vertex *tip = nullptr, *on_front = nullptr;
  for (Vertex *v = first; v; v = v->v_next) {
    // A tip ends the search at once, since an open front must be walked from its end. The first
    // plain front vertex is only remembered for the case that no tip turns up.
    if (sas_GetDCvt(v) == vMixedBdry) {
      tip = v;
      break;
    }
    if (!on_front && sas_GetDCvt(v) == vFrntBdry)
      on_front = v;
    if (v->v_next == first)
      break;
  }
  if (!tip)
    tip = on_front;
  // The edge the walk arrived by. Without it the walk could turn back along that edge, meet a
  // vertex it already holds and stop too early.
  Edge *came = nullptr;
  for (Vertex *v = tip; v;) {
    // A ring A, B, C comes back to A with three vertices held, so A is added again and the list
    // reads A, B, C, A. Meeting a vertex other than the start ends the walk without adding it,
    // which also keeps the loop finite.
    if (std::find(out.begin(), out.end(), v) != out.end()) {
      if (v == tip && out.size() > 2)
        out.push_back(v);
      break;
    }
    out.push_back(v);
    int n = 0;
    red_g_nev(v, &n);
    std::vector<Edge *> edges(static_cast<size_t>(n > 0 ? n : 0), nullptr);
    if (n > 0)
      red_g_evlist(v, edges.data(), n);
    Vertex *next = nullptr;
    // The first front edge other than the one just used is followed, and its far end becomes the
    // next vertex. If there is none, next stays null and the walk ends.
    for (Edge *e : edges) {
      if (!e || e == came || sas_GetDCedge(e) != eFrntBdry)
        continue;
      Vertex *v1 = nullptr, *v2 = nullptr;
      red_g_ve(e, &v1, &v2);
      next = v1 == v ? v2 : v1;
      came = e;
      break;
    }
    v = next;
  }
  redPopModel();
  return out;
}

} // namespace

void
gbl_pos_crkfrtpos(void)
{
  if (!tables_valid() || AitInitialize(aitGET) != 1 || current_anal_type() == 2)
    return;
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM] = {};
  if (gbl_getopen_outputfile("dx", &fp, fname, 1) != 1 || !fp)
    return;
  const std::string name(fname);
  // Once the file is open, each early return must go through this, so that no open stream or empty
  // file stays behind.
  const auto discard = [&] {
    gbl_close_userfile(fp);
    std::remove(name.c_str());
  };
  dgbFloatValue mag{1.0f, dx_mag_label};
  if (!DgbBlockingFloatValue(&mag)) {
    discard();
    return;
  }
  std::vector<std::array<float, 3>> positions;
  // The displaced positions are all gathered before anything is written, so a node without results
  // discards the file instead of leaving a front with a gap.
  for (Vertex *v : front_vertices()) {
    const aitNode nd = static_cast<aitNode>(reinterpret_cast<intptr_t>(
        sas_msh_vertex(GET_NODE_NUM, reinterpret_cast<Sas_arg>(v->a_ptr), 0, 0, 0)));
    Ait3DVect p{};
    float *val = nullptr;
    int *codes = nullptr;
    if (AitGetCoord(nd, &p) != 1 || AitGetNodeResponse(nd, &val, &codes) != 1 || !val ||
        AitGetLengthNodeFvals() < 3) {
      discard();
      return;
    }
    const float m = mag.float_value;
    positions.push_back({p.x + m * val[0], p.y + m * val[1], p.z + m * val[2]});
  }
  // Reached when the mesh has neither a tip nor a front vertex.
  if (positions.empty()) {
    std::printf("gbl_pos_crkfrtpos: no crack front in the mesh\n");
    discard();
    return;
  }
  gbl_dx_write_front(fp, positions);
  gbl_close_userfile(fp);
}
