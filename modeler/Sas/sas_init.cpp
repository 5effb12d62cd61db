// The modeler's attribute records laid out for the files and the conversion of a block by the
// handler of its type.

#include "Sas/sas_init.h"

#include "Att/att_mm.h"
#include "Red/red_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_int.h"
#include "Spl/spl_defs.h"

#include <cstddef>
#include <cstdio>

namespace {

// Items of one record: code, in-memory offset, count, in-memory width of one value.
#define ITEM(code, rec, field, count, width)                                                       \
  AttItemDesc                                                                                      \
  {                                                                                                \
    code, static_cast<AttOff>(offsetof(rec, field)), count, width                                  \
  }
// The width comes from the field's own type, so a field that changes its size in the header
// carries its new width into the descriptor without an edit here.
#define INT(rec, f)     ITEM(ATT_ITEM_INT, rec, f, 1, sizeof(rec::f))
#define FLT(rec, f)     ITEM(ATT_ITEM_FLOAT, rec, f, 1, sizeof(rec::f))
// The named field is only the first of n floats: the item covers whatever lies behind it, so the n
// floats must stay next to one another in the record. FLTS(Region_attrib, x_min, 6) takes 24 bytes
// from x_min on.
#define FLTS(rec, f, n) ITEM(ATT_ITEM_FLOAT, rec, f, n, sizeof(float))
// An address is described by the pointer width of this build, which the code takes from the field
// rather than from a fixed 4 or 8.
#define PTR(rec, f)     ITEM(ATT_ITEM_PTRINT, rec, f, 1, sizeof(rec::f))
#define LNG(rec, f)     ITEM(ATT_ITEM_LONG, rec, f, 1, sizeof(rec::f))
// The count is the same for each string field, so a field described this way must hold at least
// SAS_BCS_NAME_LEN characters.
#define STR(rec, f)     ITEM(ATT_ITEM_CHAR, rec, f, SAS_BCS_NAME_LEN, 1)
// A skipped field still gives its offset and width, so a reader of the table can account for its
// bytes without treating them as a value.
#define SKIP(rec, f)    ITEM(ATT_ITEM_SKIP, rec, f, 1, sizeof(rec::f))
#define V3(rec, f)      ITEM(ATT_ITEM_FLOATV3, rec, f, 1, sizeof(rec::f))
// Closes a table. sas_getdesc() hands out a bare pointer with no length, so this entry is the one
// mark of where the items stop and each table must end with it.
#define END                                                                                        \
  AttItemDesc                                                                                      \
  {                                                                                                \
    ATT_ITEM_END, 0, 0, 0                                                                          \
  }

// GeoPoly extends its frame by inheritance, which offsetof does not take; the record lies as
// this plain mirror lies.
struct PolyLayout {
  // The four frame vectors stand first because in GeoPoly they come from the base. Their order
  // here decides which offset each V3 item of PlanSurf_attrib_desc gets.
  GeoPoint a, u, v, n;
  int n_verts;
  GeoPoint *verts;
};
// The offsets below are taken from the mirror while the record size in kTypes is that of GeoPoly,
// so the two must agree. Size and alignment are compared here; a new order of equally sized
// members has to be carried over to the mirror by hand.
static_assert(sizeof(PolyLayout) == sizeof(GeoPoly) && alignof(PolyLayout) == alignof(GeoPoly));

} // namespace

const AttItemDesc Model_attrib_desc[] = {INT(Model_attrib, sub_type), PTR(Model_attrib, m_ptr),
                                         PTR(Model_attrib, data), END};
const AttItemDesc Region_attrib_desc[] = {INT(Region_attrib, sub_type), PTR(Region_attrib, r_ptr),
                                          FLTS(Region_attrib, x_min, 6), PTR(Region_attrib, data),
                                          END};
// No item is listed for a shell, yet the type keeps its row in kTypes with a real size. The same
// holds for loops, face uses, loop uses and edge uses.
const AttItemDesc Shell_attrib_desc[] = {END};
const AttItemDesc Face_attrib_desc[] = {INT(Face_attrib, sub_type),  INT(Face_attrib, geo_type),
                                        PTR(Face_attrib, f_ptr),     FLTS(Face_attrib, u_min, 4),
                                        INT(Face_attrib, frac_code), PTR(Face_attrib, crk_mate),
                                        PTR(Face_attrib, data),      PTR(Face_attrib, geo_ptr),
                                        LNG(Face_attrib, zar_obj),   END};
const AttItemDesc Loop_attrib_desc[] = {END};
const AttItemDesc Edge_attrib_desc[] = {
    INT(Edge_attrib, sub_type),  INT(Edge_attrib, geo_type), PTR(Edge_attrib, e_ptr),
    INT(Edge_attrib, frac_code), PTR(Edge_attrib, crk_mate), PTR(Edge_attrib, data),
    PTR(Edge_attrib, geo_ptr),   LNG(Edge_attrib, zar_obj),  END};
// The position is one item of three floats from x_coord on, so the coordinates must stay adjacent
// in Vertex_attrib.
const AttItemDesc Vertex_attrib_desc[] = {
    INT(Vertex_attrib, sub_type),    PTR(Vertex_attrib, v_ptr),
    FLTS(Vertex_attrib, x_coord, 3), INT(Vertex_attrib, frac_code),
    PTR(Vertex_attrib, crk_mate),    PTR(Vertex_attrib, data),
    LNG(Vertex_attrib, zar_obj),     END};
const AttItemDesc Faceuse_attrib_desc[] = {END};
const AttItemDesc Loopuse_attrib_desc[] = {END};
const AttItemDesc Edgeuse_attrib_desc[] = {END};
const AttItemDesc Vertexuse_attrib_desc[] = {FLTS(Vertexuse_attrib, u_coord, 2),
                                             PTR(Vertexuse_attrib, data), END};
const AttItemDesc Geomodel_attrib_desc[] = {
    FLTS(Geomodel_attr, x_min, 6), INT(Geomodel_attr, bc_flag), STR(Geomodel_attr, fem_conn),
    STR(Geomodel_attr, fem_stress), END};
const AttItemDesc Georegion_attrib_desc[] = {
    PTR(Georegion_attr, dr_ptr), INT(Georegion_attr, mat_num), INT(Georegion_attr, es_num),
    INT(Georegion_attr, iv_num), END};
const AttItemDesc Geoface_attrib_desc[] = {PTR(Geoface_attr, df_ptr),
                                           INT(Geoface_attr, mat_num),
                                           INT(Geoface_attr, gp_num),
                                           INT(Geoface_attr, es_num),
                                           INT(Geoface_attr, bdry_cond),
                                           FLTS(Geoface_attr, unif_val, 3),
                                           INT(Geoface_attr, gv_num),
                                           INT(Geoface_attr, iv_num),
                                           INT(Geoface_attr, crk_num),
                                           FLT(Geoface_attr, rot_ang),
                                           END};
// Here unif_val holds six values, against three in a face record; the count must follow the array
// in the header, since nothing in the macro checks it.
const AttItemDesc Geoedge_attrib_desc[] = {
    PTR(Geoedge_attr, de_ptr),       PTR(Geoedge_attr, gf0_ptr),
    PTR(Geoedge_attr, gf1_ptr),      INT(Geoedge_attr, split_flag),
    PTR(Geoedge_attr, nf_ptr),       INT(Geoedge_attr, bdry_cond),
    FLTS(Geoedge_attr, unif_val, 6), INT(Geoedge_attr, gv_num),
    INT(Geoedge_attr, crk_num),      END};
const AttItemDesc Geovert_attrib_desc[] = {
    PTR(Geovert_attr, dv_ptr),       PTR(Geovert_attr, ge0_ptr),
    PTR(Geovert_attr, ge1_ptr),      INT(Geovert_attr, split_flag),
    INT(Geovert_attr, bdry_cond),    FLTS(Geovert_attr, euler_ang, 3),
    FLTS(Geovert_attr, unif_val, 6), END};
// The operation fields are addresses of this process: skipped, and installed again by the
// descriptor's geo_type after a read.
const AttItemDesc Fgeomdesc_attrib_desc[] = {INT(Fgeomdesc_attr, geo_type),
                                             PTR(Fgeomdesc_attr, next),
                                             PTR(Fgeomdesc_attr, last),
                                             INT(Fgeomdesc_attr, ref_cnt),
                                             INT(Fgeomdesc_attr, level),
                                             INT(Fgeomdesc_attr, crk_flag),
                                             SKIP(Fgeomdesc_attr, maptol_func),
                                             SKIP(Fgeomdesc_attr, bndbox_func),
                                             SKIP(Fgeomdesc_attr, intsctline_func),
                                             SKIP(Fgeomdesc_attr, eval_func),
                                             SKIP(Fgeomdesc_attr, proxmty_func),
                                             SKIP(Fgeomdesc_attr, hit_func),
                                             SKIP(Fgeomdesc_attr, edgedesc_func),
                                             SKIP(Fgeomdesc_attr, facenorm_func),
                                             SKIP(Fgeomdesc_attr, intsctplan_func),
                                             SKIP(Fgeomdesc_attr, split_func),
                                             SKIP(Fgeomdesc_attr, squeeze_func),
                                             PTR(Fgeomdesc_attr, data),
                                             SKIP(Fgeomdesc_attr, reverse_func),
                                             END};
// Only geo_type and data carry over from an edge descriptor: its nine operations are skipped, and
// unlike a face descriptor it has no next and last links to describe.
const AttItemDesc Egeomdesc_attrib_desc[] = {
    INT(Egeomdesc_attr, geo_type),       SKIP(Egeomdesc_attr, hit_func),
    SKIP(Egeomdesc_attr, proxmty_func),  SKIP(Egeomdesc_attr, split_func),
    SKIP(Egeomdesc_attr, squeeze_func),  SKIP(Egeomdesc_attr, intsctplan_func),
    SKIP(Egeomdesc_attr, minsubdv_func), SKIP(Egeomdesc_attr, subdvd_func),
    SKIP(Egeomdesc_attr, len_func),      PTR(Egeomdesc_attr, data),
    SKIP(Egeomdesc_attr, reverse_func),  END};
// Described through PolyLayout, whose offsets stand for those of GeoPoly. The polygon's vertices
// are outside the record, which holds just their number and address.
const AttItemDesc PlanSurf_attrib_desc[] = {V3(PolyLayout, a),
                                            V3(PolyLayout, u),
                                            V3(PolyLayout, v),
                                            V3(PolyLayout, n),
                                            INT(PolyLayout, n_verts),
                                            PTR(PolyLayout, verts),
                                            END};
// The knot rows u and v and the net coords are addresses in this record, so their floats are not
// covered by these items; only the sizes n and m and the step sizes are values of the record
// itself.
const AttItemDesc SplQua_attrib_desc[] = {
    INT(Spl_qua, bound_cond),  INT(Spl_qua, n),           INT(Spl_qua, m),
    PTR(Spl_qua, u),           PTR(Spl_qua, v),           PTR(Spl_qua, coords),
    FLT(Spl_qua, step_size_u), FLT(Spl_qua, step_size_v), END};
const AttItemDesc SplTri_attrib_desc[] = {PTR(Spl_tri, coords), FLT(Spl_tri, step_size), END};
const AttItemDesc SplCrv_attrib_desc[] = {INT(Spl_crv, bound_cond), INT(Spl_crv, n),
                                          PTR(Spl_crv, u),          PTR(Spl_crv, coords),
                                          FLT(Spl_crv, step_size),  END};

namespace {

// One row of the table that sas_b_size() and sas_getdesc() index directly by attribute type.
struct TypeInfo {
  const AttItemDesc *desc;
  int size;
};

// One more than the highest type, so that GENERIC_ATTR itself is a valid index. Rows are found by
// position: a type added in the middle needs its row at the same place. A row too many does not
// compile, while a missing one would leave a zeroed entry at the end.
constexpr int kNumTypes = GENERIC_ATTR + 1;

// By attribute type: the item descriptor and the in-memory record size (0 for the float
// arrays, whose size is given when they are made).
const TypeInfo kTypes[kNumTypes] = {
    {Model_attrib_desc, sizeof(Model_attrib)},
    {Region_attrib_desc, sizeof(Region_attrib)},
    {Shell_attrib_desc, sizeof(Shell_attrib)},
    {Face_attrib_desc, sizeof(Face_attrib)},
    {Loop_attrib_desc, sizeof(Loop_attrib)},
    {Edge_attrib_desc, sizeof(Edge_attrib)},
    {Vertex_attrib_desc, sizeof(Vertex_attrib)},
    {Faceuse_attrib_desc, sizeof(Faceuse_attrib)},
    {Loopuse_attrib_desc, sizeof(Loopuse_attrib)},
    {Edgeuse_attrib_desc, sizeof(Edgeuse_attrib)},
    {Vertexuse_attrib_desc, sizeof(Vertexuse_attrib)},
    {Geomodel_attrib_desc, sizeof(Geomodel_attr)},
    {Georegion_attrib_desc, sizeof(Georegion_attr)},
    {Geoface_attrib_desc, sizeof(Geoface_attr)},
    {Geoedge_attrib_desc, sizeof(Geoedge_attr)},
    {Geovert_attrib_desc, sizeof(Geovert_attr)},
    {Fgeomdesc_attrib_desc, sizeof(Fgeomdesc_attr)},
    {Egeomdesc_attrib_desc, sizeof(Egeomdesc_attr)},
    {PlanSurf_attrib_desc, sizeof(GeoPoly)},
    {SplQua_attrib_desc, sizeof(Spl_qua)},
    {SplTri_attrib_desc, sizeof(Spl_tri)},
    {SplCrv_attrib_desc, sizeof(Spl_crv)},
    {nullptr, 0},
};

// The handler that converts a block of the type around the file: the generic and
// geometry-level handlers by type, the descriptor handler for descriptors and their records.
Sas_handler
converter(int type)
{
  // Only types with a handler of their own are listed. Descriptors and spline records are left out
  // on purpose, because their shared handler takes its arguments in another order.
  switch (type) {
  case MODEL_ATTR:
    return sas_model;
  case REGION_ATTR:
    return sas_region;
  case FACE_ATTR:
    return sas_face;
  case EDGE_ATTR:
    return sas_edge;
  case VERTEX_ATTR:
    return sas_vertex;
  case GEO_MODEL_ATTR:
    return sas_geo_model;
  case GEO_REGION_ATTR:
    return sas_geo_region;
  case GEO_FACE_ATTR:
    return sas_geo_face;
  case GEO_EDGE_ATTR:
    return sas_geo_edge;
  case GEO_VERT_ATTR:
    return sas_geo_vertex;
  // Null is a normal answer: convert() then tries the descriptor range, and a type outside that
  // too is left unconverted.
  default:
    return nullptr;
  }
}

void
convert(Sas_message msg, int type, char *block, int io_type)
{
  const Sas_arg b = sas_a(block);
  // A type's own handler gets io_type right after the block. sas_geomdesc() serves the whole range
  // from F_GEOM_DESC_ATTR to SPL_CRV_ATTR and cannot tell the kind from the call alone, so it gets
  // the type first and io_type after it. Swapping the two would still compile. The range test also
  // relies on these types being numbered without a gap for others.
  if (Sas_handler h = converter(type))
    h(msg, b, io_type, 0, 0);
  else if (type >= F_GEOM_DESC_ATTR && type <= SPL_CRV_ATTR)
    sas_geomdesc(msg, b, type, io_type, 0);
}

} // namespace

// Gives 0 both for a float array, whose size is not fixed by its type, and for a number outside
// the table, so a caller cannot tell the two apart by the result.
int
sas_b_size(int type)
{
  // The range is tested before the table is indexed, which keeps a negative or too large type from
  // reading outside kTypes.
  return type >= 0 && type < GENERIC_ATTR ? kTypes[type].size : 0;
}

// The size matters for GENERIC_ATTR alone; for the other types the fixed table is returned and the
// argument is ignored.
void
sas_getdesc(int type, int size, const AttItemDesc **desc)
{
  // Static so that the returned pointer outlives the call. There is one such pair for all callers:
  // the next generic request overwrites it, so a descriptor must be used up before another is
  // asked for.
  static AttItemDesc generic[2];
  if (type == GENERIC_ATTR) {
    // The block is taken as floats of four bytes from offset 0. A size of 48 gives 12 values; 50
    // also gives 12, as the division drops the remainder.
    generic[0] = AttItemDesc{ATT_ITEM_FLOAT, 0, size / 4, 4};
    generic[1] = AttItemDesc{ATT_ITEM_END, 0, 0, 0};
    *desc = generic;
    return;
  }
  // GENERIC_ATTR has already returned above, so this catches negative and too large numbers. The
  // caller gets a null descriptor and must test for it before walking the items.
  if (type < 0 || type > GENERIC_ATTR) {
    printf("Falling into default case in sas_getdesc(), type = %d\n", type);
    *desc = nullptr;
    return;
  }
  *desc = kTypes[type].desc;
}

// Gives other sources access to convert(), which is local to this one. The block is converted in
// place through its handler and nothing is returned, so a type without conversion passes silently.
void
sas_convert_block(Sas_message msg, int type, char *block, int io_type)
{
  convert(msg, type, block, io_type);
}
