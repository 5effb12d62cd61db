// Elements of an ANSYS deck: which element types are taken, the true shape of degenerate and
// collapsed elements, their orientation, the connectivity files and the linear elements.
#include "Trn/Trn.h"
#include "Trn/Trn_AnsysIo.h"
#include "Trn/Trn_Vect.h"
#include "Trn/trn_ansys_int.h"
#include "Trn/trn_int.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <cstring>

namespace {

// Works out what shape each element really has and puts its nodes into the order the output needs.
// check_element_type comes first: it sets the shape code and squeezes repeated nodes out of
// degenerate bricks. element_flavor then reads that code and the node coordinates to store an
// orientation flavour, for which the element's nodes must be indices into the node table.
// save_elements_linear and reorder_eleminfo use code and flavour together to pick a corner order
// from the tables here, so both need the two earlier steps done. Slots whose mat is -1 are empty
// and are passed over by the loops over elements.
constexpr int kLinearSolids[] = {45, 185};
constexpr int kQuadraticSolids[] = {90, 95, 186};
constexpr int kQuadraticTets[] = {87, 92, 187};
constexpr int kShells[] = {2,  25, 35, 42, 53, 55, 56, 63,  67,  74, 75,
                           76, 78, 82, 83, 84, 88, 93, 152, 154, 200};

template <size_t N>
bool
among(const int (&set)[N], int v)
{
  return std::find(std::begin(set), std::end(set), v) != std::end(set);
}

// Corner orders of the linear forms: flavour 1 first, then the other flavour.
constexpr int kHexOrder[2][8] = {{0, 3, 2, 1, 4, 7, 6, 5}, {0, 1, 2, 3, 4, 5, 6, 7}};
constexpr int kWedgeOrder[2][6] = {{0, 2, 1, 3, 5, 4}, {0, 1, 2, 3, 4, 5}};
constexpr int kPyramidOrder[2][5] = {{0, 3, 2, 1, 4}, {0, 1, 2, 3, 4}};
// The rows are the other way round from the tables above: flavour 1 keeps its order and the other
// flavour swaps corners 1 and 2. A tetrahedron of non-zero volume therefore leaves with a positive
// orientation product, while a regular hexahedron leaves with a negative one.
constexpr int kTetOrder[2][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}};

// The orientation product ((P[a] - P[0]) x (P[b] - P[0])) . (P[c] - P[0]) of an element.
int
flavor_of(const ElemInfo &e, const NodeInfo *node_info, int a, int b, int c)
{
  // The node values are used as indices without a check, so the caller must have made sure they
  // lie in the table.
  const NodeInfo &o = node_info[e.n[0]];
  double v[3][3];
  const int at[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    const NodeInfo &p = node_info[e.n[at[i]]];
    v[i][0] = p.x - o.x;
    v[i][1] = p.y - o.y;
    v[i][2] = p.z - o.z;
  }
  double cross[3];
  double dot = 0;
  VectCross(v[0], v[1], cross);
  VectDot(cross, v[2], &dot);
  // For corners (0,0,0), (1,0,0), (0,1,0) and (0,0,1) taken in that order the product is 1, which
  // gives flavour 1. Swapping two of the last three gives -1 and flavour 2. A flat element, with
  // product 0, also falls to 2.
  return dot > 0 ? 1 : 2;
}

void
report_bad_code(const ElemInfo &e)
{
  utl_echo_printf("ERROR: element %d of type (%d)\n", e.num, e.type);
}

// Writes the node lines of every filled node entry.
void
write_node_lines(FILE *fp, int node_count, const NodeInfo *node_info)
{
  // The index i is printed, not the node field, because the connectivity lines name nodes by that
  // same index.
  for (int i = 0; i < node_count; ++i)
    if (node_info[i].node != -1)
      std::fprintf(fp, "%d %.9g %.9g %.9g\n", i, node_info[i].x, node_info[i].y, node_info[i].z);
}

} // namespace

int
trn_linear_corners(int code, int flavor, const int **order)
{
  // A flavour that was not set (0) uses the second row, like flavour 2. Quadratic codes share the
  // row of their linear form, which works because the corners come first in their layouts: code 20
  // gives 8 corners. The pointer handed back refers to a constant table and must not be freed.
  const int f = flavor == 1 ? 0 : 1;
  switch (code) {
  case 8:
  case 20:
    *order = kHexOrder[f];
    return 8;
  case 6:
  case 15:
    *order = kWedgeOrder[f];
    return 6;
  case 5:
  case 13:
    *order = kPyramidOrder[f];
    return 5;
  case 4:
  case 10:
    *order = kTetOrder[f];
    return 4;
  default:
    *order = nullptr;
    return 0;
  }
}

int
trn_shape_nodes(int code)
{
  // Codes 1 and 2 are names for the triangle and the quadrilateral, not node counts; the solid
  // codes equal their own node count. Codes 0 and -1 give 0, which callers take as unusable.
  switch (code) {
  case 1:
    return 3;
  case 2:
    return 4;
  case 4:
  case 5:
  case 6:
  case 8:
  case 10:
  case 13:
  case 15:
  case 20:
    return code;
  default:
    return 0;
  }
}

int
trn_ansys_type_group(int elem_type)
{
  if (among(kLinearSolids, elem_type))
    return TRN_TYPE_LINEAR_SOLID;
  if (among(kQuadraticSolids, elem_type))
    return TRN_TYPE_QUADRATIC_SOLID;
  if (among(kQuadraticTets, elem_type))
    return TRN_TYPE_QUADRATIC_TET;
  if (among(kShells, elem_type))
    return TRN_TYPE_SHELL;
  return TRN_TYPE_NONE;
}

int
check_element_type(int elem_type, ElemInfo *elem_info, int cure)
{
  ElemInfo &e = elem_info[cure];
  int *n = e.n;
  if (among(kShells, elem_type)) {
    // A triangle is written as a quadrilateral with its third node repeated: 7 8 9 9 gives code 1
    // and 7 8 9 10 gives code 2. Shells return here, so their node list and ncnt are left as read.
    e.type = n[2] == n[3] ? 1 : 2;
    return 1;
  }
  const bool a = among(kLinearSolids, elem_type);
  const bool b = among(kQuadraticSolids, elem_type);
  const bool c = among(kQuadraticTets, elem_type);
  if (!a && !b && !c) {
    e.type = -1;
    utl_echo_printf("Element type %d not translated \n", elem_type);
    return 0;
  }
  // The loops below index n by this count, so it is held to the 20 positions they use.
  e.ncnt = std::clamp(e.ncnt, 0, 20);
  const int cnt = e.ncnt;
  // Stays -1 for a count that fits no form of the type, such as a linear solid with 7 nodes. The
  // function still returns 1 then, and the caller finds the problem in the shape code.
  int code = -1;
  // A quadratic element written with fewer nodes than its type has (its corners only, or
  // its last mid-side nodes left out) keeps its corners: code 0 below.
  if (a && (cnt == 8 || cnt == 6 || cnt == 4 || cnt == 5))
    code = cnt;
  else if (b && (cnt == 20 || cnt == 15 || cnt == 10 || cnt == 13))
    code = cnt;
  else if (b && cnt >= 8)
    code = 0;
  else if (b && (cnt == 4 || cnt == 5 || cnt == 6))
    code = cnt; // the corners of a tetrahedron, pyramid or wedge in their own layouts
  else if (c && cnt == 10)
    code = 10;
  else if (c && cnt >= 4)
    code = 0;
  // A missing node (0) makes the element collapsed; the import counts those it reads.
  for (int k = 0; k < cnt; ++k)
    if (n[k] == 0) {
      code = 0;
      break;
    }

  // In both branches the tetrahedron must be tested first, since its repeated nodes also satisfy
  // the looser tests for a pyramid or a wedge. For example 1 2 3 3 5 5 5 5 has nodes 4 to 7 equal
  // like a pyramid, but the equal third and fourth nodes make it the tetrahedron 1 2 3 5. A linear
  // solid with a missing node matches nothing here and keeps code 0.
  if (code == 0) {
    // Only the corners 0 to 7 are kept.
    if (b && n[2] == n[3] && n[4] == n[5] && n[5] == n[6] && n[6] == n[7]) {
      code = 4;
      n[3] = n[4];
    } else if (b && n[4] == n[5] && n[5] == n[6] && n[6] == n[7]) {
      code = 5;
    } else if (b && n[2] == n[3] && n[6] == n[7]) {
      code = 6;
      n[3] = n[4];
      n[4] = n[5];
      n[5] = n[6];
    } else if (b) {
      code = 8;
    } else if (c) {
      code = 4;
    }
  } else {
    const bool top = n[4] == n[5] && n[5] == n[6] && n[6] == n[7];
    if (cnt == 8 && n[2] == n[3] && top) {
      code = 4;
      n[3] = n[4];
    } else if (cnt >= 10 && n[2] == n[3] && top && n[18] == n[19]) {
      code = 10;
      // The moves are done in place, and each takes its value from a higher position than it
      // fills, so they must run in ascending order or a node would be overwritten before it is
      // read. Mid-side nodes of edges that survive are kept: brick position 11, between corners 3
      // and 0, becomes position 6, between corners 2 and 0.
      n[3] = n[4];
      n[4] = n[8];
      n[5] = n[9];
      n[6] = n[11];
      n[7] = n[16];
      n[8] = n[17];
      n[9] = n[18];
    } else if (cnt == 8 && n[2] != n[3] && top) {
      code = 5;
    } else if (cnt >= 13 && n[2] != n[3] && top) {
      code = 13;
      // The base corners and the apex already sit in positions 0 to 4. The four base mid-side
      // nodes move to 5 to 8 and the four rising ones to 9 to 12; positions 12 to 15 of the brick
      // belong to the top edges that shrank into the apex.
      n[5] = n[8];
      n[6] = n[9];
      n[7] = n[10];
      n[8] = n[11];
      n[9] = n[16];
      n[10] = n[17];
      n[11] = n[18];
      n[12] = n[19];
    } else if (cnt == 8 && n[2] == n[3] && n[6] == n[7]) {
      code = 6;
      n[3] = n[4];
      n[4] = n[5];
      n[5] = n[6];
    } else if (cnt >= 15 && n[2] == n[3] && n[6] == n[7]) {
      code = 15;
      // Brick positions 10 and 14 are dropped because their edges have shrunk to a point, and 19
      // because its edge now coincides with that of 18. The other mid-side nodes close up behind
      // the six corners.
      n[3] = n[4];
      n[4] = n[5];
      n[5] = n[6];
      n[6] = n[8];
      n[7] = n[9];
      n[8] = n[11];
      n[9] = n[12];
      n[10] = n[13];
      n[11] = n[15];
      n[12] = n[16];
      n[13] = n[17];
      n[14] = n[18];
    }
  }
  e.type = code;
  // The element keeps the nodes of its shape; an unusable shape keeps what it had.
  if (const int keep = trn_shape_nodes(code); keep > 0) {
    e.ncnt = keep;
    // The tail is cleared so that nodes of the longer form cannot be mistaken for nodes of the new
    // shape.
    for (int k = keep; k < 20; ++k)
      n[k] = 0;
  }
  return 1;
}

int
Find8NodeFlavor(int elem, const ElemInfo *elem_info, const NodeInfo *node_info)
{
  // Corners 1, 3 and 4 are the three neighbours of corner 0.
  return flavor_of(elem_info[elem], node_info, 1, 3, 4);
}

int
Find6NodeFlavor(int elem, const ElemInfo *elem_info, const NodeInfo *node_info)
{
  // Corner 4 stands above corner 1, not above corner 0. That does not alter the product, because
  // the part of its offset that runs along the edge from 0 to 1 is perpendicular to the cross
  // product.
  return flavor_of(elem_info[elem], node_info, 1, 2, 4);
}

int
Find4NodeFlavor(int elem, const ElemInfo *elem_info, const NodeInfo *node_info)
{
  return flavor_of(elem_info[elem], node_info, 1, 2, 3);
}

int
Find5NodeFlavor(int elem, const ElemInfo *elem_info, const NodeInfo *node_info)
{
  return flavor_of(elem_info[elem], node_info, 1, 2, 4);
}

int
element_flavor(int count, ElemInfo *elem_info, const NodeInfo *node_info)
{
  int bricks = 0, wedges = 0, tets = 0, pyramids = 0, quads = 0, tris = 0;
  for (int i = 0; i < count; ++i) {
    ElemInfo &e = elem_info[i];
    if (e.mat == -1)
      continue;
    switch (e.type) {
    case 1:
      ++tris;
      break;
    case 2:
      ++quads;
      break;
    case 4:
    case 10:
      e.flavor = Find4NodeFlavor(i, elem_info, node_info);
      ++tets;
      break;
    case 5:
    case 13:
      e.flavor = Find5NodeFlavor(i, elem_info, node_info);
      ++pyramids;
      break;
    case 6:
    case 15:
      e.flavor = Find6NodeFlavor(i, elem_info, node_info);
      ++wedges;
      break;
    case 8:
    case 20:
      e.flavor = Find8NodeFlavor(i, elem_info, node_info);
      ++bricks;
      break;
    // Stops before the totals are printed; the elements already passed keep the flavour they were
    // given.
    default:
      report_bad_code(e);
      return 0;
    }
  }
  utl_echo_printf("%d bricks, %d wedges, %d tetrahedra, %d pyramids\n", bricks, wedges, tets,
                  pyramids);
  utl_echo_printf("%d quadrilaterals, %d triangles\n", quads, tris);
  return 1;
}

int
save_elements_linear(int count,
                     const ElemInfo *elem_info,
                     int node_count,
                     const NodeInfo *node_info,
                     const char *ftmp)
{
  // The lists end before the first element of another shape code; the headers count the
  // element lines and node lines that follow them.
  int end = 0, solids = 0, shells = 0, nodes = 0;
  for (; end < count; ++end) {
    const ElemInfo &e = elem_info[end];
    if (e.mat == -1)
      continue;
    const int *order = nullptr;
    if (e.type == 1 || e.type == 2)
      ++shells;
    else if (trn_linear_corners(e.type, e.flavor, &order) > 0)
      ++solids;
    else
      break;
  }
  for (int i = 0; i < node_count; ++i)
    nodes += node_info[i].node != -1;

  const std::string base = ftmp ? ftmp : "";
  TrnOutFile f3, f2;
  if (!trn_out_open((base + "_3d.conn").c_str(), &f3)) {
    utl_echo_printf("Error opening file %s\n", (base + "_3d.conn").c_str());
    return 0;
  }
  if (!trn_out_open((base + "_2d.conn").c_str(), &f2)) {
    utl_echo_printf("Error opening file %s\n", (base + "_2d.conn").c_str());
    // The first file is already open at this point and has to be given up, so that the pair is not
    // left half made.
    trn_out_abort(&f3);
    return 0;
  }
  std::fprintf(f3.fp, "%d %d %d %d\n", solids, nodes, node_count, 3);
  std::fprintf(f2.fp, "%d %d %d %d\n", shells, nodes, node_count, 2);
  // Runs to the same end as the counting loop above, which keeps the number of element lines equal
  // to the counts in the headers.
  for (int i = 0; i < end; ++i) {
    const ElemInfo &e = elem_info[i];
    if (e.mat == -1)
      continue;
    if (e.type == 2) {
      // Shells are written in reversed order from the same first corner: 10 11 12 13 goes out as
      // 10 13 12 11.
      std::fprintf(f2.fp, "%d %d %d %d %d %d\n", e.num, 4, e.n[0], e.n[3], e.n[2], e.n[1]);
    } else if (e.type == 1) {
      std::fprintf(f2.fp, "%d %d %d %d %d\n", e.num, 3, e.n[0], e.n[2], e.n[1]);
    } else {
      const int *order = nullptr;
      const int nc = trn_linear_corners(e.type, e.flavor, &order);
      std::fprintf(f3.fp, "%d %d ", e.num, nc);
      for (int k = 0; k < nc; ++k)
        std::fprintf(f3.fp, "%d ", e.n[order[k]]);
      std::fputc('\n', f3.fp);
    }
  }
  if (end < count)
    report_bad_code(elem_info[end]);
  write_node_lines(f3.fp, node_count, node_info);
  write_node_lines(f2.fp, node_count, node_info);
  // Both commits are called before either result is looked at, so a failure of the first does not
  // leave the second file pending.
  const int ok3 = trn_out_commit(&f3);
  const int ok2 = trn_out_commit(&f2);
  if (!ok3 || !ok2) {
    utl_echo_printf("Error writing file %s\n", (base + (ok3 ? "_2d.conn" : "_3d.conn")).c_str());
    return 0;
  }
  return end < count ? 0 : 1;
}

int
reorder_eleminfo(int count, ElemInfo *elem_info, int node_count, const NodeInfo *node_info)
{
  (void)node_count;
  (void)node_info;
  for (int i = 0; i < count; ++i) {
    ElemInfo &e = elem_info[i];
    if (e.mat == -1 || e.type == 1 || e.type == 2)
      continue;
    const int *order = nullptr;
    const int nc = trn_linear_corners(e.type, e.flavor, &order);
    if (nc == 0) {
      report_bad_code(e);
      return 0;
    }
    // The corners are gathered in a separate array because source and destination are the same
    // list, and it is cleared before they go back.
    int corners[8];
    for (int k = 0; k < nc; ++k)
      corners[k] = e.n[order[k]];
    std::fill(std::begin(e.n), std::end(e.n), 0);
    std::copy(corners, corners + nc, e.n);
    e.ncnt = nc;
    // Corner counts 4, 5, 6 and 8 are also the codes of the linear shapes. The flavour is left as
    // it was, so a second run, or a linear save afterwards, would permute the corners again: for a
    // flavour 1 brick that brings back the old order.
    e.type = nc;
  }
  return count;
}
