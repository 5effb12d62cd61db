#ifndef ELC_DEFS_H
#define ELC_DEFS_H

// Element library: the element type codes with their name and node-count tables, the element
// class record of twelve operations, and the table elem_class that dispatches by type code.
// Callers never name a class: they index elem_class with an element's type code and call a
// slot. The classes keep no state; their face tables are constant data owned by the classes.

#include "Geo/geo_defs.h"
#include "Utl/utl_mesh_type.h"

// Records of other modules that the class contract only passes through.
struct elcHandle;
struct region_desc;
struct vertexuse_desc;
using Region = region_desc;
using Vertexuse = vertexuse_desc;

/// One row of the element-type name table.
struct etypeTable {
  const char *type;
  Mesh_type type_code;
};

/// Names of the type codes, in code order.
inline constexpr etypeTable etype_table[20] = {
    {"NO_ELEMENT", NO_ELEMENT},
    {"L2", L2},
    {"T3", T3},
    {"Q4", Q4},
    {"T6", T6},
    {"Q8", Q8},
    {"T6F", T6F},
    {"Q8F", Q8F},
    {"QT5", QT5},
    {"B8", B8},
    {"B20", B20},
    {"B27", B27},
    {"W6", W6},
    {"W15", W15},
    {"W18", W18},
    {"P5", P5},
    {"P13", P13},
    {"P14", P14},
    {"T4", T4},
    {"T10", T10},
};

/// Row k: the code k and the number of nodes of an element of that type.
inline constexpr int etype_nnodes[20][2] = {
    {0, 0},   {1, 2},   {2, 3},  {3, 4},   {4, 6},   {5, 8},  {6, 6},   {7, 8},   {8, 5},  {9, 8},
    {10, 20}, {11, 27}, {12, 6}, {13, 15}, {14, 18}, {15, 5}, {16, 13}, {17, 14}, {18, 4}, {19, 10},
};

/// Natural coordinates of a point in an element, as stored; operations work in doubles.
struct NatCoord {
  float r, s, t;
};

/// A point or vector in double precision.
struct DVec {
  double x, y, z;
};

/// Strain or stress, components xx, yy, zz, xy, xz, yz; shear strains are engineering strains.
struct Tensor {
  double xx, yy, zz, xy, xz, yz;
};

/// One face of an element: its corner count (3 or 4) and its corner nodes as element-local
/// indices, ordered so that the right-hand rule gives the outward normal (a triangle stores 0
/// as its fourth node).
struct ElcFaceDesc {
  int nnode;
  int nodes[4];
};

/// Request bits of get_data: 1 linear element order, 8 node numbers, 128 vertex uses.
using ElcFlag = unsigned long;

/// The answer record of get_data; the caller allocates the arrays it asks for (20 entries
/// each) and zeroes the record.
struct ElcDataBlock {
  int num_vals;
  Mesh_type elem_type;
  int mat_num;
  int *gblnum;
  DVec *coord;
  DVec *disp;
  Vertexuse **vu;
  int *os;
};

/// Shape of a solid mesh region.
enum TopologyType : int {
  Brick = 0,
  Wedge = 1,
  Pyramid = 2,
  Tetrahedron = 3,
  NumTopologyTypes = 4
};

// The slot types of an element class. Entry i of every shape and derivative array belongs to
// element node i; an array holds at least the node count, 8 for P5 and 20 for P13 (the
// pyramids use the entries past their node count as work space). 20 entries always suffice.
using elcCountFunc = int (*)();
using elcFaceMapFunc = int (*)(const ElcFaceDesc **faces);
using elcShapeFunc = int (*)(double r, double s, double t, double *shape);
using elcShapeDerivFunc = int (*)(double r, double s, double t, double *dr, double *ds, double *dt);
using elcShape2ndDerivFunc = int (*)(double r,
                                     double s,
                                     double t,
                                     double *drr,
                                     double *dss,
                                     double *dtt,
                                     double *drs,
                                     double *drt,
                                     double *dst);
using elcGaussFunc = int (*)(int order, double *gr, double *gs, double *gt, double *w);
using elcPointInElemFunc =
    int (*)(elcHandle *elc, int elem_offset, GeoPoint query, GeoPoint *clst, NatCoord *natclst);
using elcInsideFunc = int (*)(double r, double s, double t);
using elcAtNodeFunc = int (*)(int i, double *r, double *s, double *t);
using elcGetDataFunc = int (*)(Region *r_msh, ElcFlag *data_flag, ElcDataBlock *data);

/// The twelve operations of one element type, in slot order.
struct ElementClass {
  elcCountFunc num_nodes;
  elcCountFunc num_corners;
  elcCountFunc num_faces;             ///< 0 for L2, 1 for a surface element (the element)
  elcFaceMapFunc face_map;            ///< points *faces at the class's table; L2: 0, untouched
  elcShapeFunc shape_func;            ///< 1
  elcShapeDerivFunc shape_func_deriv; ///< lines write dr, surfaces dr, ds, solids all; 1
  elcShape2ndDerivFunc shape_func_2nd_deriv; ///< lines drr, surfaces drr, dss, drs; 1
  elcGaussFunc gauss_vals;             ///< points of the rule for order; 0: no rule, none written
  elcPointInElemFunc point_in_element; ///< closest point of the element and its class 0..4
  elcInsideFunc nat_coord_inside;      ///< 0 outside, 1 inside, 2 inside near a bound (solids)
  elcAtNodeFunc nat_coord_at_node;     ///< node i's position, 1; bad i: 0, nothing written
  elcGetDataFunc get_data;             ///< 1, writes nothing
};

/// The classes, one per evaluable type code.
extern const ElementClass elc_L2, elc_T3, elc_Q4, elc_T6, elc_Q8, elc_QT5;
extern const ElementClass elc_B8, elc_B20, elc_W6, elc_W15, elc_P5, elc_P13, elc_T4, elc_T10;

/// The class of each type code; all null until elc_Init, and the entries of NO_ELEMENT, T6F,
/// Q8F, B27, W18 and P14 stay null for good.
extern ElementClass elem_class[20];

/// Fills elem_class; called once at program start, before any element is evaluated. Calling
/// it again writes the same values.
void elc_Init();

/// The type whose get_data the region queries dispatch; written only by elc_get_elemtype.
extern Mesh_type e_type;

#endif
