// The fracture program's attribute records laid out for the files, the conversion of a block
// by the handler of its type, and what the shared hooks tell the program state.

#include "Sas/sas_init.h"

#include "Att/att_mm.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_int.h"
#include "Spl/spl_defs.h"
#include "Utl/utl_state.h"

#include <cstddef>

namespace {

// Items of one record: code, in-memory offset, count 1, in-memory width.
#define ITEM(code, rec, field)                                                                     \
  AttItemDesc                                                                                      \
  {                                                                                                \
    code, static_cast<AttOff>(offsetof(rec, field)), 1, sizeof(rec::field)                         \
  }
// The width comes from the field's own declaration through sizeof, so a field that changes its
// type changes its item too, while the item code has to be changed by hand.
#define INT(rec, f)  ITEM(ATT_ITEM_INT, rec, f)
#define FLT(rec, f)  ITEM(ATT_ITEM_FLOAT, rec, f)
#define PTR(rec, f)  ITEM(ATT_ITEM_PTRINT, rec, f)
// A skipped field still gets an entry with its offset and width; only the item code sets it apart
// from the fields listed as numbers or pointers.
#define SKIP(rec, f) ITEM(ATT_ITEM_SKIP, rec, f)
// A vector is one item: the count stays 1 and the width is that of the whole field, not of one
// coordinate.
#define V3(rec, f)   ITEM(ATT_ITEM_FLOATV3, rec, f)
// ITEM can only name a whole field, so the boundary-condition array is spelled out as six single
// integers of 4 bytes. Slot 3, for example, lies at the offset of bc_num plus 12.
#define BC6(rec)                                                                                   \
  AttItemDesc{ATT_ITEM_INT, static_cast<AttOff>(offsetof(rec, bc_num) + 0), 1, 4},                 \
      AttItemDesc{ATT_ITEM_INT, static_cast<AttOff>(offsetof(rec, bc_num) + 4), 1, 4},             \
      AttItemDesc{ATT_ITEM_INT, static_cast<AttOff>(offsetof(rec, bc_num) + 8), 1, 4},             \
      AttItemDesc{ATT_ITEM_INT, static_cast<AttOff>(offsetof(rec, bc_num) + 12), 1, 4},            \
      AttItemDesc{ATT_ITEM_INT, static_cast<AttOff>(offsetof(rec, bc_num) + 16), 1, 4},            \
      AttItemDesc                                                                                  \
  {                                                                                                \
    ATT_ITEM_INT, static_cast<AttOff>(offsetof(rec, bc_num) + 20), 1, 4                            \
  }
// Closes every item list. Neither TypeInfo nor sas_getdesc passes on a number of items, so this
// entry is the only sign of where a list stops.
#define END                                                                                        \
  AttItemDesc                                                                                      \
  {                                                                                                \
    ATT_ITEM_END, 0, 0, 0                                                                          \
  }

// BC6 writes its six slots out by hand. With another array length the list would miss slots or
// describe bytes beyond the array, so BC6 must change together with SAS_MAX_BC.
static_assert(SAS_MAX_BC == 6);

} // namespace

const AttItemDesc Model_attrib_desc[] = {INT(Model_attrib, sub_type), PTR(Model_attrib, m_ptr),
                                         PTR(Model_attrib, data), END};
const AttItemDesc Region_attrib_desc[] = {INT(Region_attrib, sub_type), PTR(Region_attrib, r_ptr),
                                          FLT(Region_attrib, x_min),    FLT(Region_attrib, x_max),
                                          FLT(Region_attrib, y_min),    FLT(Region_attrib, y_max),
                                          FLT(Region_attrib, z_min),    FLT(Region_attrib, z_max),
                                          PTR(Region_attrib, data),     END};
// dsp_func is listed as a skipped item here and in the edge and vertex lists, unlike the
// neighbouring links crk_mate, data and geo_ptr, which are pointer items.
const AttItemDesc Face_attrib_desc[] = {INT(Face_attrib, sub_type),
                                        INT(Face_attrib, geo_type),
                                        PTR(Face_attrib, f_ptr),
                                        SKIP(Face_attrib, dsp_func),
                                        FLT(Face_attrib, u_min),
                                        FLT(Face_attrib, u_max),
                                        FLT(Face_attrib, v_min),
                                        FLT(Face_attrib, v_max),
                                        INT(Face_attrib, frac_code),
                                        PTR(Face_attrib, crk_mate),
                                        PTR(Face_attrib, data),
                                        PTR(Face_attrib, geo_ptr),
                                        END};
const AttItemDesc Edge_attrib_desc[] = {INT(Edge_attrib, sub_type),
                                        INT(Edge_attrib, geo_type),
                                        PTR(Edge_attrib, e_ptr),
                                        SKIP(Edge_attrib, dsp_func),
                                        INT(Edge_attrib, frac_code),
                                        PTR(Edge_attrib, crk_mate),
                                        PTR(Edge_attrib, data),
                                        PTR(Edge_attrib, geo_ptr),
                                        PTR(Edge_attrib, branch_ptr),
                                        PTR(Edge_attrib, branch_fst),
                                        END};
const AttItemDesc Vertex_attrib_desc[] = {
    INT(Vertex_attrib, sub_type),   PTR(Vertex_attrib, v_ptr),      SKIP(Vertex_attrib, dsp_func),
    FLT(Vertex_attrib, x_coord),    FLT(Vertex_attrib, y_coord),    FLT(Vertex_attrib, z_coord),
    INT(Vertex_attrib, frac_code),  PTR(Vertex_attrib, crk_mate),   PTR(Vertex_attrib, data),
    PTR(Vertex_attrib, branch_ptr), PTR(Vertex_attrib, branch_fst), END};
const AttItemDesc Edgeuse_attrib_desc[] = {PTR(Edgeuse_attrib, mark), END};
const AttItemDesc Vertexuse_attrib_desc[] = {FLT(Vertexuse_attrib, u_coord),
                                             FLT(Vertexuse_attrib, v_coord),
                                             PTR(Vertexuse_attrib, data), END};
// All six slots are listed whatever num_bc says, which keeps the list fixed: a record with two
// conditions still has six slot items, and num_bc tells how many of them count.
const AttItemDesc Geomodel_attrib_desc[] = {
    FLT(Geomodel_attr, x_min),  FLT(Geomodel_attr, x_max), FLT(Geomodel_attr, y_min),
    FLT(Geomodel_attr, y_max),  FLT(Geomodel_attr, z_min), FLT(Geomodel_attr, z_max),
    INT(Geomodel_attr, num_bc), BC6(Geomodel_attr),        END};
const AttItemDesc Georegion_attrib_desc[] = {
    PTR(Georegion_attr, dr_ptr), INT(Georegion_attr, mat_num), INT(Georegion_attr, tmpl), END};
const AttItemDesc Geoface_attrib_desc[] = {PTR(Geoface_attr, df_ptr),
                                           INT(Geoface_attr, gp_num),
                                           INT(Geoface_attr, crk_num),
                                           INT(Geoface_attr, num_bc),
                                           INT(Geoface_attr, rivet_ort_num),
                                           INT(Geoface_attr, f_opposite),
                                           FLT(Geoface_attr, rot_ang),
                                           BC6(Geoface_attr),
                                           INT(Geoface_attr, tmpl),
                                           INT(Geoface_attr, retain),
                                           END};
// Each item carries its own offset, so the list does not depend on neighbouring fields: here
// e_opposite stands between num_bc and the slots, while in the vertex list the slots follow num_bc
// directly.
const AttItemDesc Geoedge_attrib_desc[] = {
    PTR(Geoedge_attr, de_ptr),     PTR(Geoedge_attr, gf0_ptr),
    PTR(Geoedge_attr, gf1_ptr),    INT(Geoedge_attr, split_flag),
    INT(Geoedge_attr, crk_num),    INT(Geoedge_attr, num_bc),
    INT(Geoedge_attr, e_opposite), BC6(Geoedge_attr),
    INT(Geoedge_attr, tmpl),       END};
const AttItemDesc Geovert_attrib_desc[] = {
    PTR(Geovert_attr, dv_ptr),  PTR(Geovert_attr, ge0_ptr),
    PTR(Geovert_attr, ge1_ptr), INT(Geovert_attr, split_flag),
    INT(Geovert_attr, num_bc),  BC6(Geovert_attr),
    INT(Geovert_attr, tmpl),    END};
const AttItemDesc Sdmregion_attrib_desc[] = {
    PTR(Sdmregion_attr, sr_ptr), PTR(Sdmregion_attr, gr_ptr), INT(Sdmregion_attr, bemdomain_num),
    INT(Sdmregion_attr, femdomain_num), END};
// up can point to descriptors of different kinds, and upptr holds the kind. Both must be in the
// list, because a mark read back into up can be turned into an address only when the kind is
// known. The same pair appears in the other records that have an up field.
const AttItemDesc Sdmface_attrib_desc[] = {PTR(Sdmface_attr, sf_ptr), PTR(Sdmface_attr, up),
                                           INT(Sdmface_attr, upptr), END};
const AttItemDesc Sdmedge_attrib_desc[] = {PTR(Sdmedge_attr, se_ptr),
                                           PTR(Sdmedge_attr, up),
                                           INT(Sdmedge_attr, upptr),
                                           PTR(Sdmedge_attr, df0_ptr),
                                           PTR(Sdmedge_attr, df1_ptr),
                                           INT(Sdmedge_attr, split_flag),
                                           END};
const AttItemDesc Sdmvert_attrib_desc[] = {PTR(Sdmvert_attr, sv_ptr),
                                           PTR(Sdmvert_attr, up),
                                           INT(Sdmvert_attr, upptr),
                                           PTR(Sdmvert_attr, de0_ptr),
                                           PTR(Sdmvert_attr, de1_ptr),
                                           INT(Sdmvert_attr, split_flag),
                                           END};
const AttItemDesc Srgregion_attrib_desc[] = {PTR(Srgregion_attr, vr_ptr),
                                             PTR(Srgregion_attr, dr_ptr), END};
const AttItemDesc Srgface_attrib_desc[] = {PTR(Srgface_attr, vf_ptr), PTR(Srgface_attr, df_ptr),
                                           INT(Srgface_attr, mesh_class), END};
const AttItemDesc Srgedge_attrib_desc[] = {PTR(Srgedge_attr, ve_ptr),
                                           PTR(Srgedge_attr, up),
                                           INT(Srgedge_attr, upptr),
                                           INT(Srgedge_attr, minsubdv),
                                           INT(Srgedge_attr, n_seg),
                                           FLT(Srgedge_attr, ratio),
                                           END};
const AttItemDesc Srgvert_attrib_desc[] = {PTR(Srgvert_attr, vv_ptr),
                                           PTR(Srgvert_attr, up),
                                           INT(Srgvert_attr, upptr),
                                           PTR(Srgvert_attr, se0_ptr),
                                           PTR(Srgvert_attr, se1_ptr),
                                           INT(Srgvert_attr, split_flag),
                                           END};
const AttItemDesc Sdvregion_attrib_desc[] = {
    PTR(Sdvregion_attr, mr_ptr), PTR(Sdvregion_attr, sr_ptr), INT(Sdvregion_attr, mesh_flg), END};
const AttItemDesc Sdvface_attrib_desc[] = {PTR(Sdvface_attr, mf_ptr), PTR(Sdvface_attr, sf_ptr),
                                           INT(Sdvface_attr, mesh_flg), END};
const AttItemDesc Sdvedge_attrib_desc[] = {PTR(Sdvedge_attr, me_ptr), PTR(Sdvedge_attr, se_ptr),
                                           END};
const AttItemDesc Sdvvert_attrib_desc[] = {PTR(Sdvvert_attr, mv_ptr), PTR(Sdvvert_attr, up),
                                           INT(Sdvvert_attr, upptr), INT(Sdvvert_attr, minsubdv),
                                           END};
// The element type of a mesh region is kept with its record, so that a file read back gives
// every region its element again.
const AttItemDesc Mshregion_attrib_desc[] = {PTR(Mshregion_attr, vr_ptr),
                                             INT(Mshregion_attr, m_r_type), END};
const AttItemDesc Mshface_attrib_desc[] = {PTR(Mshface_attr, up), INT(Mshface_attr, upptr),
                                           INT(Mshface_attr, bemface_type),
                                           INT(Mshface_attr, bemelem_num), END};
const AttItemDesc Mshedge_attrib_desc[] = {PTR(Mshedge_attr, up), INT(Mshedge_attr, upptr),
                                           INT(Mshedge_attr, midside_code),
                                           INT(Mshedge_attr, node_num), END};
const AttItemDesc Mshvert_attrib_desc[] = {PTR(Mshvert_attr, up), INT(Mshvert_attr, upptr),
                                           INT(Mshvert_attr, node_num), END};
// geo_func is the address of a table inside the running program, and geo_type is the field from
// which sas_fdesc_install finds that table again; the edge descriptor below has the same pair with
// sas_edesc_install.
const AttItemDesc Fgeomdesc_attrib_desc[] = {
    INT(Fgeomdesc_attr, geo_type), PTR(Fgeomdesc_attr, geo_func), PTR(Fgeomdesc_attr, next),
    PTR(Fgeomdesc_attr, last),     INT(Fgeomdesc_attr, ref_cnt),  INT(Fgeomdesc_attr, level),
    INT(Fgeomdesc_attr, crk_flag), PTR(Fgeomdesc_attr, data),     END};
const AttItemDesc Egeomdesc_attrib_desc[] = {
    INT(Egeomdesc_attr, geo_type), PTR(Egeomdesc_attr, geo_func), PTR(Egeomdesc_attr, data), END};
namespace {
// GeoPoly extends its frame by inheritance, which offsetof does not take; the record lies as
// this plain mirror lies.
struct PolyLayout {
  // Members must keep the order they have in GeoPoly, the inherited frame first, since the items
  // of PlanSurf_attrib_desc take their offsets from here.
  GeoPoint a, u, v, n;
  int n_verts;
  GeoPoint *verts;
};
// Compares only size and alignment. Two members of the same type that trade places, such as u and
// v, would still pass, so the order has to be checked by hand when GeoPoly changes.
static_assert(sizeof(PolyLayout) == sizeof(GeoPoly) && alignof(PolyLayout) == alignof(GeoPoly));
} // namespace
// The offsets come from the mirror, but the record size in kTypes is that of GeoPoly itself; the
// assertion above keeps the two in step.
const AttItemDesc PlanSurf_attrib_desc[] = {V3(PolyLayout, a),
                                            V3(PolyLayout, u),
                                            V3(PolyLayout, v),
                                            V3(PolyLayout, n),
                                            INT(PolyLayout, n_verts),
                                            PTR(PolyLayout, verts),
                                            END};
// Only the pointers u, v and coords are items of this record; the values they point to are not
// described by it. The same holds for the pointers of the two spline records that follow.
const AttItemDesc SplQua_attrib_desc[] = {
    INT(Spl_qua, bound_cond),  INT(Spl_qua, n),           INT(Spl_qua, m),
    PTR(Spl_qua, u),           PTR(Spl_qua, v),           PTR(Spl_qua, coords),
    FLT(Spl_qua, step_size_u), FLT(Spl_qua, step_size_v), END};
const AttItemDesc SplTri_attrib_desc[] = {PTR(Spl_tri, coords), FLT(Spl_tri, step_size), END};
const AttItemDesc SplCrv_attrib_desc[] = {INT(Spl_crv, bound_cond), INT(Spl_crv, n),
                                          PTR(Spl_crv, u),          PTR(Spl_crv, coords),
                                          FLT(Spl_crv, step_size),  END};
// These six kinds have no items, so their lists hold just the end entry. A request for one of them
// still gets a valid, empty list instead of the null that stands for an unknown type.
const AttItemDesc Shell_attrib_desc[] = {END};
const AttItemDesc Loop_attrib_desc[] = {END};
const AttItemDesc Faceuse_attrib_desc[] = {END};
const AttItemDesc Loopuse_attrib_desc[] = {END};
const AttItemDesc Mshmodel_attrib_desc[] = {END};
const AttItemDesc Mshvertuse_attrib_desc[] = {END};

namespace {

struct TypeInfo {
  const AttItemDesc *desc;
  // Bytes in memory. The value 1 marks topology kinds that get no record, and 0 marks types
  // without a fixed size.
  int size;
};

// Types run from 0 to 40 and index the table directly, so its rows must stay in the order of the
// type values: a row put in the middle would shift every type after it. A number raised without a
// new row still compiles and leaves the last entry with a null list and size 0, whereas a surplus
// row is refused.
constexpr int kNumTypes = 41;

// By attribute type: the item descriptor and the in-memory record size.
const TypeInfo kTypes[kNumTypes] = {
    {Model_attrib_desc, sizeof(Model_attrib)},
    {Region_attrib_desc, sizeof(Region_attrib)},
    {Shell_attrib_desc, 1},
    {Face_attrib_desc, sizeof(Face_attrib)},
    {Loop_attrib_desc, 1},
    {Edge_attrib_desc, sizeof(Edge_attrib)},
    {Vertex_attrib_desc, sizeof(Vertex_attrib)},
    {Faceuse_attrib_desc, 1},
    {Loopuse_attrib_desc, 1},
    {Edgeuse_attrib_desc, sizeof(Edgeuse_attrib)},
    {Vertexuse_attrib_desc, sizeof(Vertexuse_attrib)},
    {Geomodel_attrib_desc, sizeof(Geomodel_attr)},
    {Mshmodel_attrib_desc, 0},
    {Georegion_attrib_desc, sizeof(Georegion_attr)},
    {Sdmregion_attrib_desc, sizeof(Sdmregion_attr)},
    {Srgregion_attrib_desc, sizeof(Srgregion_attr)},
    {Sdvregion_attrib_desc, sizeof(Sdvregion_attr)},
    {Mshregion_attrib_desc, sizeof(Mshregion_attr)},
    {Geoface_attrib_desc, sizeof(Geoface_attr)},
    {Sdmface_attrib_desc, sizeof(Sdmface_attr)},
    {Srgface_attrib_desc, sizeof(Srgface_attr)},
    {Sdvface_attrib_desc, sizeof(Sdvface_attr)},
    {Mshface_attrib_desc, sizeof(Mshface_attr)},
    {Geoedge_attrib_desc, sizeof(Geoedge_attr)},
    {Sdmedge_attrib_desc, sizeof(Sdmedge_attr)},
    {Srgedge_attrib_desc, sizeof(Srgedge_attr)},
    {Sdvedge_attrib_desc, sizeof(Sdvedge_attr)},
    {Mshedge_attrib_desc, sizeof(Mshedge_attr)},
    {Geovert_attrib_desc, sizeof(Geovert_attr)},
    {Sdmvert_attrib_desc, sizeof(Sdmvert_attr)},
    {Srgvert_attrib_desc, sizeof(Srgvert_attr)},
    {Sdvvert_attrib_desc, sizeof(Sdvvert_attr)},
    {Mshvert_attrib_desc, sizeof(Mshvert_attr)},
    {Mshvertuse_attrib_desc, 0},
    {Fgeomdesc_attrib_desc, sizeof(Fgeomdesc_attr)},
    {Egeomdesc_attrib_desc, sizeof(Egeomdesc_attr)},
    {PlanSurf_attrib_desc, sizeof(GeoPoly)},
    {SplQua_attrib_desc, sizeof(Spl_qua)},
    {SplTri_attrib_desc, sizeof(Spl_tri)},
    {SplCrv_attrib_desc, sizeof(Spl_crv)},
    {nullptr, 0},
};

// The level handler of the level-record types 11 and 13 to 32 (12 has no record).
Sas_handler
level_handler(int type)
{
  // Indexed by the distance from GEO_MODEL_ATTR, which is 11: type 13 takes entry 2,
  // sas_geo_region, and type 18 takes entry 7, sas_geo_face. The null in entry 1 holds the place
  // of type 12; without it all later handlers would move down by one.
  static constexpr Sas_handler kLevel[] = {
      sas_geo_model,  nullptr,        sas_geo_region, sas_sdm_region, sas_srg_region,
      sas_sdv_region, sas_msh_region, sas_geo_face,   sas_sdm_face,   sas_srg_face,
      sas_sdv_face,   sas_msh_face,   sas_geo_edge,   sas_sdm_edge,   sas_srg_edge,
      sas_sdv_edge,   sas_msh_edge,   sas_geo_vertex, sas_sdm_vertex, sas_srg_vertex,
      sas_sdv_vertex, sas_msh_vertex};
  // The range test comes before the subtraction is used as an index, so a type outside 11 to 32
  // gives null and convert can go on to its next group.
  return type >= GEO_MODEL_ATTR && type <= MSH_VERT_ATTR ? kLevel[type - GEO_MODEL_ATTR] : nullptr;
}

// Covers the five generic records that convert tries first. Null means only that the type is not
// in this group, not that it is invalid.
Sas_handler
generic_handler(int type)
{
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
  default:
    return nullptr;
  }
}

// CTXT_FREE or CTXT_FULL (with the direction) for one block.
void
convert(Sas_message msg, int type, char *block, int io_type)
{
  // The three groups of types do not overlap, so at most one handler runs. Generic and level
  // handlers serve one type each and take the direction as their second value; sas_geomdesc serves
  // the six types 34 to 39 and therefore needs the type first and the direction after it. Types in
  // no group, such as 12, 33 and 40, leave the block unchanged.
  const Sas_arg b = sas_a(block);
  if (Sas_handler h = generic_handler(type))
    h(msg, b, io_type, 0, 0);
  else if (Sas_handler h = level_handler(type))
    h(msg, b, io_type, 0, 0);
  else if (type >= F_GEOM_DESC_ATTR && type <= SPL_CRV_ATTR)
    sas_geomdesc(msg, b, type, io_type, 0);
}

} // namespace

// A type 40 block gives 0 here because its length varies; the caller has to know the length and
// pass it to sas_getdesc.
int
sas_b_size(int type)
{
  return type >= 0 && type < kNumTypes ? kTypes[type].size : 0;
}

// Finds the item list by type. The size matters only for type 40, whose list is worked out from
// it; for the other types the list is fixed and the argument is not looked at.
void
sas_getdesc(int type, int size, const AttItemDesc **desc)
{
  // Static so that the list outlives the call. The next type 40 request overwrites it, so a caller
  // must finish with one list before asking for another.
  static AttItemDesc generic[2];
  if (type < 0 || type >= kNumTypes) {
    *desc = nullptr;
    return;
  }
  // Has to come before the table lookup, since the row of type 40 holds a null list.
  if (type == GENERIC_ATTR) {
    // The whole block is one run of 4-byte floats: 48 bytes give a count of 12. The division
    // rounds down, so the size should be a multiple of 4; of 50 bytes the last 2 would not be
    // described.
    generic[0] = AttItemDesc{ATT_ITEM_FLOAT, 0, size / 4, 4};
    generic[1] = AttItemDesc{ATT_ITEM_END, 0, 0, 0};
    *desc = generic;
    return;
  }
  *desc = kTypes[type].desc;
}

// Gives the store routines access to convert, which is local to this file. Pointer fields are
// changed in place, so a block converted with CTXT_FREE holds marks where addresses were and must
// not be followed until CTXT_FULL has been run on it with the same type.
void
sas_convert_block(Sas_message msg, int type, char *block, int io_type)
{
  convert(msg, type, block, io_type);
}

// Both kernel hooks call this before they look at the type or the record, so a delete request with
// a null record also marks the model as changed.
void
sas_cfg_changed(void)
{
  utl_state(SET_CHANGES_MADE, 0, 0);
}

// Called as the last step of sas_init. The tables are assigned in place, so repeated resets write
// the same entries again and the table addresses stay the same.
void
sas_cfg_after_reset(void)
{
  sas_init_geomfunc();
}
