// Local coordinate systems, the rotation of a face's system, cohesive surfaces, the region
// around a crack front and the free-meshing parameters.
#include <cstddef>

#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_csys.h"
#include "Dgb/dgb_pattern.h"
#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"

namespace {

// Runs six dialogs on small caller-owned records: coordinate system, rotation, cohesive surface,
// crack-front region and the two meshing parameter sets. Each section builds an item table whose
// offsets point into one record type, and the functions at the end pass table, row count, position
// and record to a shared runner. Four dialogs keep a DgbOnce between calls; the coordinate system
// and the crack-front region have none and go through dgb_run_per_call. The zero and one defaults
// are shared between the tables and must not be altered for a single dialog.
int zero = 0, one = 1;
float f_zero = 0.0f, f_one = 1.0f;

// ---- local coordinate system

const char *cs_types[] = {"cartesian", "cylindrical", "spherical", nullptr};
const char *cs_axes[] = {"Use Local Axes", "Use Rotations", nullptr};
Arg cs_type_args[] = {{"vyxToggleType", 0},
                      {"vyxOrientation", 1},
                      {"vyxJustify", 2},
                      {"vyxList", (XtArgVal)cs_types}};
Arg cs_axes_args[] = {
    {"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxJustify", 2}, {"vyxList", (XtArgVal)cs_axes}};
// Text cells take the address of a char pointer as their default, not the text itself, which is
// why this is a variable and the table passes its address.
char *cs_default_name = (char *)"Global Cartesian";

#define CS(field) int(offsetof(dgbCoordSys, field))
// Lays out one line of three labelled float cells over nine columns. The base is the byte offset
// of the first value, and the next two follow at 4 and 8, so the field has to be an array of
// adjacent 4-byte floats.
#define TRIPLE(line, l0, l1, l2, base)                                                             \
  {1, line, 1, 1, l0, DGB_LABEL, 0, nullptr, dgb_label_args, 1},                                   \
      {2, line, 2, 1, "", DGB_FFIELD, (base), (char *)&f_zero, dgb_field_args, 3},                 \
      {4, line, 1, 1, l1, DGB_LABEL, 0, nullptr, dgb_label_args, 1},                               \
      {5, line, 2, 1, "", DGB_FFIELD, (base) + 4, (char *)&f_zero, dgb_field_args, 3},             \
      {7, line, 1, 1, l2, DGB_LABEL, 0, nullptr, dgb_label_args, 1},                               \
  {                                                                                                \
    8, line, 2, 1, "", DGB_FFIELD, (base) + 8, (char *)&f_zero, dgb_field_args, 3                  \
  }
// The second axis starts at CS(local) + 12, three floats in, so its y cell lies at 12 + 4 = 16
// bytes, which is local[4]. The axis cells and the rotation cells are both in the table whatever
// vec_rot says; vec_rot records which set is meant.
VyxDialogItem cs_items[] = {
    {1, 1, 9, 1, "LOCAL COORDINATE SYSTEM", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 9, 1, "", DGB_BOX, CS(type), (char *)&zero, cs_type_args, 4},
    {1, 3, 4, 1, "Coordinate System Name: ", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {5, 3, 5, 1, "", DGB_FIELD, CS(name), (char *)&cs_default_name, dgb_field_args, 3},
    {1, 4, 9, 1, "Local Coordinate System Origin", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    TRIPLE(5, "x=", "y=", "z=", CS(origin)),
    {1, 6, 9, 1, "", DGB_BOX, CS(vec_rot), (char *)&zero, cs_axes_args, 4},
    {1, 7, 9, 1, "Local x or r-axis wrt global Cartesian", DGB_LABEL, 0, nullptr, dgb_title_args,
     1},
    TRIPLE(8, "x=", "y=", "z=", CS(local)),
    {1, 9, 9, 1, "Local y or theta-axis wrt global Cartesian", DGB_LABEL, 0, nullptr,
     dgb_title_args, 1},
    TRIPLE(10, "x=", "y=", "z=", CS(local) + 12),
    {1, 11, 9, 1, "Rotations: positive angle from 1st to 2nd axis", DGB_LABEL, 0, nullptr,
     dgb_title_args, 1},
    TRIPLE(12, "thxy=", "thyz=", "thzx=", CS(rot)),
};
#undef TRIPLE
#undef CS
// Guards the count written again in DgbBlockingCoordSys. Five rows come before the first TRIPLE,
// each of the four TRIPLE lines adds six, and one toggle and three titles complete the 33.
static_assert(sizeof cs_items / sizeof cs_items[0] == 33);

// ---- rotation

VyxDialogItem rot_items[] = {
    {1, 1, 2, 1, "ROTATE COORDINATE SYSTEM", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 1, 1, "rotation", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 2, 1, 1, "", DGB_FFIELD, 0, nullptr, dgb_field_args, 3},
};
// Kept for the rotation dialog, whose table uses offset 0 because the record is the single float
// itself.
DgbOnce rot_once;

// ---- cohesive surface

const char *coh_types[] = {"mat type 1 ", "mat type 2", nullptr};
// The stored value is one less than the number in the text: "mat type 1" is 0 and "mat type 2" is
// 1.
Arg coh_type_args[] = {
    {"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)coh_types}};
char *coh_default_name = (char *)"none";
#define CO(field) int(offsetof(dgbCohSurf, field))
// Expands to two items, a label and its cell. Unlike TRIPLE it takes the default as an address
// already, and cls must suit the type of both the field and that default.
#define COH_ROW(line, text, cls, field, def)                                                       \
  {1, line, 1, 1, text, DGB_LABEL, 0, nullptr, dgb_label_args, 1},                                 \
  {                                                                                                \
    2, line, 2, 1, "", cls, CO(field), (char *)def, dgb_field_args, 3                              \
  }
VyxDialogItem coh_items[] = {
    {1, 1, 3, 1, "COHESIVE SURFACE DATA", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 1, 1, "Name:", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 2, 2, 1, "", DGB_FIELD, CO(name), (char *)&coh_default_name, dgb_field_args, 3},
    {1, 3, 3, 1, "", DGB_BOX, CO(mat_type), (char *)&zero, coh_type_args, 3},
    COH_ROW(4, "mat id", DGB_IFIELD, mat_id, &zero),
    COH_ROW(5, "sigma critical", DGB_FFIELD, sigma_crit, &f_one),
    COH_ROW(6, "initial stiffness", DGB_FFIELD, initial_k, &f_one),
    COH_ROW(7, "delta normal crit", DGB_FFIELD, delta_normal_crit, &f_one),
    COH_ROW(8, "delta tangent crit", DGB_FFIELD, delta_tangent_crit, &f_one),
    COH_ROW(9, "delta soft crit", DGB_FFIELD, delta_soft_crit, &f_one),
    COH_ROW(10, "beta", DGB_FFIELD, beta, &f_one),
};
#undef COH_ROW
#undef CO
// Four single rows and seven COH_ROW pairs make 18. A new pair needs 20 here and in
// DgbBlockingCohSurf.
static_assert(sizeof coh_items / sizeof coh_items[0] == 18);
DgbOnce coh_once;

// ---- crack-front region

const char *terminate_entry[] = {"terminate", nullptr};
const char *subdivide_entry[] = {"subdivide edges", nullptr};
const char *volume_entry[] = {"mesh_volume", nullptr};
// Four arguments with the list last, so the items that use them pass 4. The tick boxes of the mesh
// dialog below have no vyxJustify and pass 3.
#define CHECK_ARGS(list)                                                                           \
  {                                                                                                \
    {"vyxToggleType", 1}, {"vyxJustify", 2}, {"vyxOrientation", 1},                                \
    {                                                                                              \
      "vyxList", (XtArgVal)list                                                                    \
    }                                                                                              \
  }
Arg terminate_args[] = CHECK_ARGS(terminate_entry);
Arg subdivide_args[] = CHECK_ARGS(subdivide_entry);
Arg volume_args[] = CHECK_ARGS(volume_entry);
#undef CHECK_ARGS
// Stands in for dgb_field_args in the cell for the rings around the front, so that the number is
// shown but cannot be typed over.
Arg fixed_int_args[] = {{"vyxEditable", 0}, {"vyxJustify", 1}, {"vyxInitialSize", 5}};
#define CR(field) int(offsetof(dgbCrkReg, field))
// No assertion covers this table, so the 12 in DgbBlockingCrkReg has to be kept in step by hand
// when a row is added or removed.
VyxDialogItem crk_items[] = {
    {1, 1, 2, 1, "CRACK FRONT REGION", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 1, 1, "radius: ", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 2, 1, 1, "", DGB_FFIELD, CR(radius), (char *)&f_zero, dgb_field_args, 3},
    {1, 3, 2, 1, "", DGB_BOX, CR(chop_ends), (char *)&zero, terminate_args, 4},
    {1, 4, 1, 1, "cut length: ", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 4, 1, 1, "", DGB_IFIELD, CR(chop_length), (char *)&zero, dgb_field_args, 3},
    {1, 5, 2, 1, "", DGB_BOX, CR(subdivide_edge), (char *)&zero, subdivide_args, 4},
    {1, 6, 1, 1, "num rings around front: ", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 6, 1, 1, "", DGB_IFIELD, CR(num_rings_around), (char *)&zero, fixed_int_args, 3},
    {1, 7, 1, 1, "num rings along front: ", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 7, 1, 1, "", DGB_IFIELD, CR(num_rings_along), (char *)&zero, dgb_field_args, 3},
    {1, 8, 1, 1, "", DGB_BOX, CR(mesh_volume), (char *)&zero, volume_args, 4},
};
#undef CR

// ---- region mesh parameters

const char *tri_choices[] = {"all quadrilaterals", "all triangles", nullptr};
// Position 0 is parametric space and position 1 planar space, matching planar_space, whose default
// is 0.
const char *space_choices[] = {"parametric space", "planar space", nullptr};
const char *corners_entry[] = {"points at quad corners", nullptr};
const char *cart_entry[] = {"compute angles in cartesian space", nullptr};
const char *tips_entry[] = {"generate templates at crack tips", nullptr};
Arg tri_args[] = {{"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)tri_choices}};
Arg space_args[] = {
    {"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)space_choices}};
Arg corners_args[] = {
    {"vyxToggleType", 1}, {"vyxOrientation", 2}, {"vyxList", (XtArgVal)corners_entry}};
Arg cart_args[] = {{"vyxToggleType", 1}, {"vyxOrientation", 2}, {"vyxList", (XtArgVal)cart_entry}};
Arg tips_args[] = {{"vyxToggleType", 1}, {"vyxOrientation", 2}, {"vyxList", (XtArgVal)tips_entry}};
// Defaults for the boundary factor, the mixed-mesh cutoff and the polygon merge cutoff, in that
// order. The refinement factor uses f_one instead.
float f_bdry = 0.8f, f_quad = 1.5f, f_poly = 2.0f;
#define AM(field) int(offsetof(dgbArbMesh, field))
// The toggle defaults to 1, all triangles. The permitted layer numbers 1, 2 and 3 are stated only
// in the label text; the item itself carries no range, so a caller cannot rely on the table to
// enforce one.
VyxDialogItem mesh_items[] = {
    {1, 1, 3, 1, "ARBITRARY REGION MESH GENERATION", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 3, 1, "", DGB_BOX, AM(all_tris), (char *)&one, tri_args, 3},
    {1, 3, 3, 1, "Quadtree Parameters For Internal Nodes", DGB_LABEL, 0, nullptr, dgb_title_args,
     1},
    {1, 4, 2, 1, "refinement factor (mesh transitioning)", DGB_LABEL, 0, nullptr, dgb_label_args,
     1},
    {3, 4, 1, 1, "", DGB_FFIELD, AM(ref_factor), (char *)&f_one, dgb_field_args, 3},
    {1, 5, 2, 1, "boundary factor (nodes near boundaries)", DGB_LABEL, 0, nullptr, dgb_label_args,
     1},
    {3, 5, 1, 1, "", DGB_FFIELD, AM(bdry_factor), (char *)&f_bdry, dgb_field_args, 3},
    {2, 6, 2, 1, "", DGB_BOX, AM(at_corners), (char *)&one, corners_args, 3},
    {1, 7, 3, 1, "Quadrilateral Element Merging Parameters", DGB_LABEL, 0, nullptr, dgb_title_args,
     1},
    {1, 8, 2, 1, "mixed-mesh cutoff", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {3, 8, 1, 1, "", DGB_FFIELD, AM(quad_cutoff), (char *)&f_quad, dgb_field_args, 3},
    {1, 9, 2, 1, "polygon merge cutoff", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {3, 9, 1, 1, "", DGB_FFIELD, AM(polygon_cutoff), (char *)&f_poly, dgb_field_args, 3},
    {2, 10, 2, 1, "", DGB_BOX, AM(angle_in_cart), (char *)&one, cart_args, 3},
    {2, 11, 2, 1, "", DGB_BOX, AM(tip_templates), (char *)&zero, tips_args, 3},
    {1, 12, 2, 1, "number of half template layers (1, 2, or 3)", DGB_LABEL, 0, nullptr,
     dgb_label_args, 1},
    {3, 12, 1, 1, "", DGB_IFIELD, AM(template_layers), (char *)&one, dgb_field_args, 3},
    {1, 13, 3, 1, "", DGB_BOX, AM(planar_space), (char *)&zero, space_args, 3},
};
#undef AM
static_assert(sizeof mesh_items / sizeof mesh_items[0] == 18);
DgbOnce mesh_once;

// The tetrahedral mesh has its own refinement default of 0.5, against 1.0 in the dialog above.
float f_tet = 0.5f;
// Row 2 of the grid is left unused between the title and the single input.
VyxDialogItem tet_items[] = {
    {1, 1, 2, 1, "ARBITRARY REGION TET MESH GENERATION", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 3, 1, 1, "transition refinement factor", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 3, 1, 1, "", DGB_FFIELD, int(offsetof(dgbArbTetMesh, ref_factor)), (char *)&f_tet,
     dgb_field_args, 3},
};
DgbOnce tet_once;

} // namespace

int
DgbBlockingCoordSys(dgbCoordSys *cs)
{
  // No state is held here between calls, unlike the dialogs that pass a DgbOnce.
  return dgb_run_per_call(cs_items, 33, 50, 10, cs);
}

int
DgbBlockingRotation(float *angle)
{
  // The caller's float takes the place of a record, so the angle is read and written through this
  // pointer directly.
  return dgb_run_kept(rot_once, rot_items, 3, 50, 10, angle);
}

int
DgbBlockingCohSurf(dgbCohSurf *cs)
{
  return dgb_run_kept(coh_once, coh_items, 18, 100, 50, cs);
}

int
DgbBlockingCrkReg(DgbCrkReg *reg)
{
  return dgb_run_per_call(crk_items, 12, 50, 10, reg);
}

int
DgbBlockingArbMesh(dgbArbMesh *mesh)
{
  return dgb_run_kept(mesh_once, mesh_items, 18, 50, 50, mesh);
}

int
DgbBlockingArbTetMesh(dgbArbTetMesh *mesh)
{
  return dgb_run_kept(tet_once, tet_items, 3, 50, 50, mesh);
}
