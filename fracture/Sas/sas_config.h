#ifndef SAS_CONFIG_H
#define SAS_CONFIG_H

// The attribute layer's configuration of the fracture program: the request numbers, the
// attribute types and the attribute records of every entity kind and level. The solid
// modeler's single-level configuration has a header of this name of its own, with its own
// numbers and records; the kernel and attribute sources they share include it by this path.

#include "Red/red_defs.h"
#include "Utl/utl_mesh_type.h"

#include <cstdint>

/// Request numbers of every attribute handler. The values are fixed: other modules send them
/// by number, gaps included; requests that no handler answers keep their values reserved.
enum Sas_message : int32_t {
  // Generic requests.
  INSTANCE = 0,
  DELETE = 1,
  CTXT_FREE = 2,
  CTXT_FULL = 3,
  SET_FRAC_CODE = 4,
  GET_FRAC_CODE = 5,
  SET_CRK_MATE = 6,
  GET_CRK_MATE = 7,
  TST_MAIN_CRKSIDE = 8,
  TST_OTHR_CRKSIDE = 9,
  TST_SYMM_CRKSIDE = 10,
  GET_HCHYDATADESC = 11,
  GET_DSPFUNC = 12,
  SET_MARK = 13,
  GET_MARK = 14,
  SET_MATE = 15,
  GET_MATE = 16, ///< no handler
  SET_BRANCH_MATE_PTR = 17,
  SET_BRANCH_MATE_FST = 18,
  GET_BRANCH_MATE_PTR = 19,
  GET_BRANCH_MATE_FST = 20,

  // Kind requests of the generic handlers.
  MAKE_GEO_MODEL = 100,
  MAKE_SDM_MODEL = 101,
  MAKE_SRG_MODEL = 102,
  MAKE_SDV_MODEL = 103,
  MAKE_MSH_MODEL = 104,
  CHK_MODEL_TYPE = 105,
  GET_SUB_TYPE = 106, ///< vertices only
  MAKE_GEO_REGION = 200,
  MAKE_SDM_REGION = 201,
  MAKE_SRG_REGION = 202,
  MAKE_SDV_REGION = 203,
  MAKE_MSH_REGION = 204,
  SET_REGION_BOX = 205,
  GET_REGION_BOX = 206,
  MAKE_GEO_FACE = 400,
  MAKE_SDM_FACE = 401,
  MAKE_SRG_FACE = 402,
  MAKE_SDV_FACE = 403,
  MAKE_MSH_FACE = 404,
  SET_F_GEOTYPE = 405,
  CPY_F_GEOTYPE = 406,
  GET_F_GEOTYPE = 407,
  SET_FACE_BOX = 408,
  GET_FACE_BOX = 409,
  GET_F_GEOMDESC = 410,
  MAKE_GEO_EDGE = 600,
  MAKE_SDM_EDGE = 601,
  MAKE_SRG_EDGE = 602,
  MAKE_SDV_EDGE = 603,
  MAKE_MSH_EDGE = 604,
  SET_BDRY_EDGE = 605,
  SET_E_GEOTYPE = 606,
  CPY_E_GEOTYPE = 607,
  GET_E_GEOTYPE = 608,
  GET_E_GEOMDESC = 609,
  GET_E_GEOMFUNC = 610, ///< no handler
  MAKE_GEO_VERTEX = 700,
  MAKE_SDM_VERTEX = 701,
  MAKE_SRG_VERTEX = 702,
  MAKE_SDV_VERTEX = 703,
  MAKE_MSH_VERTEX = 704,
  SET_XYZ = 705,
  GET_XYZ = 706,
  SET_UV = 900,
  GET_UV = 901,
  CPY_VU_ATTR = 902,
  MAKE_MSH_VERTUSE = 903,
  CPY_TO_NEW_INST = 904,

  // Geometry level.
  SET_G_D_PTR = 1000,
  GET_G_D_PTR = 1001,
  SET_SPLIT_GE = 1002,
  CLR_SPLIT_GE = 1003,
  TST_SPLIT_GE = 1004,
  SET_GE_GF0 = 1005,
  SET_GE_GF1 = 1006,
  GET_GE_GF0 = 1007,
  GET_GE_GF1 = 1008,
  SET_SPLIT_GV = 1009,
  CLR_SPLIT_GV = 1010,
  TST_SPLIT_GV = 1011,
  SET_GV_GE0 = 1012,
  SET_GV_GE1 = 1013,
  GET_GV_GE0 = 1014,
  GET_GV_GE1 = 1015,
  SET_GMODEL_BOX = 1016,
  GET_GMODEL_BOX = 1017,
  SET_GMODEL_BCS = 1018, ///< no handler
  GET_GMODEL_BCS = 1019, ///< no handler
  SET_MATNUM = 1020,
  GET_MATNUM = 1021,
  SET_GPNUM = 1022,
  GET_GPNUM = 1023,
  SET_CRKNUM = 1024,
  GET_CRKNUM = 1025,
  SET_TMPL = 1026,
  GET_TMPL = 1027,
  SET_RETAIN = 1028,
  GET_RETAIN = 1029,
  ADD_BC = 1030,
  DEL_BC = 1031,
  GET_BC = 1032,
  GET_NUMBC = 1033,
  CLEAR_BC = 1034,
  GET_RIVET_ORTNUM = 1035, ///< the pair stands reversed: GET before SET
  SET_RIVET_ORTNUM = 1036,
  SET_OPPOSITE = 1037,
  GET_OPPOSITE = 1038,
  SET_ROTANG = 1039,
  GET_ROTANG = 1040,
  CPY_ATTRIBUTE = 1041,

  // Subdomain level.
  SET_D_S_PTR = 1100,
  SET_D_G_PTR = 1101,
  SET_D_UPPTR = 1102,
  GET_D_S_PTR = 1103,
  GET_D_G_PTR = 1104,
  GET_D_UPPTR = 1105,
  SET_SPLIT_DE = 1106,
  CLR_SPLIT_DE = 1107,
  TST_SPLIT_DE = 1108,
  SET_DE_DF0 = 1109,
  SET_DE_DF1 = 1110,
  GET_DE_DF0 = 1111,
  GET_DE_DF1 = 1112,
  SET_SPLIT_DV = 1113,
  CLR_SPLIT_DV = 1114,
  TST_SPLIT_DV = 1115,
  SET_DV_DE0 = 1116,
  SET_DV_DE1 = 1117,
  GET_DV_DE0 = 1118,
  GET_DV_DE1 = 1119,
  SET_BEMDOMAIN_NUM = 1120,
  GET_BEMDOMAIN_NUM = 1121,
  CLR_BEMDOMAIN_NUM = 1122,
  SET_FEMDOMAIN_NUM = 1123,
  GET_FEMDOMAIN_NUM = 1124,
  CLR_FEMDOMAIN_NUM = 1125, ///< no handler

  // Subregion level.
  SET_S_V_PTR = 1200,
  SET_S_D_PTR = 1201,
  SET_S_UPPTR = 1202,
  GET_S_V_PTR = 1203,
  GET_S_D_PTR = 1204,
  GET_S_UPPTR = 1205,
  SET_SPLIT_SV = 1206,
  CLR_SPLIT_SV = 1207,
  TST_SPLIT_SV = 1208,
  SET_SV_SE0 = 1209,
  SET_SV_SE1 = 1210,
  GET_SV_SE0 = 1211,
  GET_SV_SE1 = 1212,
  SET_SUBDV_SE = 1213,
  GET_NSEG_SE = 1214,
  TST_MINSUBDV_SE = 1215,
  GET_RATIO_SE = 1216,
  SET_MESH_CLASS = 1217,
  GET_MESH_CLASS = 1218,
  CLR_MESH_CLASS = 1219,

  // Subdivision level.
  SET_V_S_PTR = 1300,
  SET_V_M_PTR = 1301,
  SET_V_UPPTR = 1302,
  GET_V_S_PTR = 1303,
  GET_V_M_PTR = 1304,
  GET_V_UPPTR = 1305,
  SET_MESH_FLAG = 1306,
  CLR_MESH_FLAG = 1307,
  TST_MESH_FLAG = 1308,
  SET_MINSUBDV_VV = 1309,
  TST_MINSUBDV_VV = 1310,

  // Mesh level.
  SET_M_V_PTR = 1400,
  SET_M_UPPTR = 1401,
  GET_M_V_PTR = 1402,
  GET_M_UPPTR = 1403,
  SET_M_R_TYPE = 1404,
  GET_M_R_TYPE = 1405,
  SET_M_F_TYPE = 1406,
  GET_M_F_TYPE = 1407,
  SET_MIDSIDE_ME = 1408,
  TST_MIDSIDE_ME = 1409,
  SET_QURTPNT_ME = 1410,
  TST_QURTPNT_ME = 1411,
  CLR_MIDSIDE_ME = 1412,
  SET_MIDSIDE_POS = 1413, ///< no handler
  GET_MIDSIDE_POS = 1414, ///< no handler
  GET_MIDSIDE_COORD = 1415,
  SET_FEMELEM_NUM = 1416, ///< no handler
  GET_FEMELEM_NUM = 1417, ///< no handler
  CLR_FEMELEM_NUM = 1418, ///< no handler
  SET_BEMELEM_NUM = 1419,
  GET_BEMELEM_NUM = 1420,
  CLR_BEMELEM_NUM = 1421,
  SET_NODE_NUM = 1422,
  GET_NODE_NUM = 1423,
  CLR_NODE_NUM = 1424,
  GET_NODE_NORMAL = 1425,
  CPY_MSHVU_ATTR = 1426, ///< no handler
  GET_MIDSIDE_PARCOORD = 1427,
  SET_NODENUMTYPE = 1428, ///< no handler
  GET_NODENUMTYPE = 1429, ///< no handler

  // Geometry descriptors.
  INST_BDRY_EDGE = 1500,
  CPY_GEOMDESC = 1501,
  GET_GEOMDESC_DATA = 1502,
  SET_CRK_SURF = 1503,
  CLR_CRK_SURF = 1504,
  TST_CRK_SURF = 1505,
  SET_STEPSIZE = 1506,
  GET_STEPSIZE = 1507
};

/// Attribute block types of the records (stored in the model file).
enum Att_type : int32_t {
  MODEL_ATTR = 0,
  REGION_ATTR = 1,
  SHELL_ATTR = 2,
  FACE_ATTR = 3,
  LOOP_ATTR = 4,
  EDGE_ATTR = 5,
  VERTEX_ATTR = 6,
  FACEUSE_ATTR = 7,
  LOOPUSE_ATTR = 8,
  EDGEUSE_ATTR = 9,
  VERTEXUSE_ATTR = 10,
  GEO_MODEL_ATTR = 11,
  MSH_MODEL_ATTR = 12,
  GEO_REGION_ATTR = 13,
  SDM_REGION_ATTR = 14,
  SRG_REGION_ATTR = 15,
  SDV_REGION_ATTR = 16,
  MSH_REGION_ATTR = 17,
  GEO_FACE_ATTR = 18,
  SDM_FACE_ATTR = 19,
  SRG_FACE_ATTR = 20,
  SDV_FACE_ATTR = 21,
  MSH_FACE_ATTR = 22,
  GEO_EDGE_ATTR = 23,
  SDM_EDGE_ATTR = 24,
  SRG_EDGE_ATTR = 25,
  SDV_EDGE_ATTR = 26,
  MSH_EDGE_ATTR = 27,
  GEO_VERT_ATTR = 28,
  SDM_VERT_ATTR = 29,
  SRG_VERT_ATTR = 30,
  SDV_VERT_ATTR = 31,
  MSH_VERT_ATTR = 32,
  MSH_VERTUSE_ATTR = 33,
  F_GEOM_DESC_ATTR = 34,
  E_GEOM_DESC_ATTR = 35,
  PLAN_SURF_ATTR = 36,
  SPL_QUA_ATTR = 37,
  SPL_TRI_ATTR = 38,
  SPL_CRV_ATTR = 39,
  GENERIC_ATTR = 40
};

// The level of an entity's level record, one type per kind (the values of M_sub_type).
enum R_sub_type : int32_t {
  GEN_REGION = 0,
  GEO_REGION = 1,
  SDM_REGION = 2,
  SRG_REGION = 3,
  SDV_REGION = 4,
  MSH_REGION = 5
};
enum F_sub_type : int32_t {
  GEN_FACE = 0,
  GEO_FACE = 1,
  SDM_FACE = 2,
  SRG_FACE = 3,
  SDV_FACE = 4,
  MSH_FACE = 5
};
enum E_sub_type : int32_t {
  GEN_EDGE = 0,
  GEO_EDGE = 1,
  SDM_EDGE = 2,
  SRG_EDGE = 3,
  SDV_EDGE = 4,
  MSH_EDGE = 5
};
enum V_sub_type : int32_t {
  GEN_VERT = 0,
  GEO_VERT = 1,
  SDM_VERT = 2,
  SRG_VERT = 3,
  SDV_VERT = 4,
  MSH_VERT = 5
};

/// Kind of geometry of a face or edge.
enum Geo_type : int32_t {
  FREE_GEOT = 0,
  PLAN_FACE = 1,
  BSPL_FACE = 2,
  BZIE_FACE = 3,
  LINE_EDGE = 4,
  BSPL_EDGE = 5
};

/// The highest vertex crack category this configuration knows (vBranchBdry).
inline constexpr int SAS_VT_MAX_CATEGORY = 6;

typedef struct m_attrib Model_attrib;
typedef struct r_attrib Region_attrib;
typedef struct f_attrib Face_attrib;
typedef struct e_attrib Edge_attrib;
typedef struct v_attrib Vertex_attrib;
typedef struct vu_attrib Vertexuse_attrib;
typedef struct eu_attrib Edgeuse_attrib;

/// Display operations, called with the generic record they are stored in.
typedef void (*Sas_face_dspfunc)(Face_attrib *face);
typedef void (*Sas_edge_dspfunc)(Edge_attrib *edge);
typedef void (*Sas_vert_dspfunc)(Vertex_attrib *vertex);

// Operation tables of the geometry descriptors (their slots come with the descriptors).
typedef struct fgeomfunc Fgeomfunc;
typedef struct egeomfunc Egeomfunc;

/// Face geometry descriptor, shared by the faces on one surface.
typedef struct fgeomdesc_attr {
  Geo_type geo_type;
  Fgeomfunc *geo_func;
  struct fgeomdesc_attr *next, *last; ///< ring of all face descriptors
  int32_t ref_cnt;                    ///< faces sharing the descriptor
  int32_t level;
  int32_t crk_flag; ///< 1 for a crack surface
  char *data;       ///< the geometry block of the kind
} Fgeomdesc_attr;

/// Edge geometry descriptor; sharing is counted by the attribute block.
typedef struct egeomdesc_attr {
  Geo_type geo_type;
  Egeomfunc *geo_func;
  char *data;
} Egeomdesc_attr;

/// Gives a new or just read descriptor the operations of its geo_type: here the table of the
/// kind (null for FREE_GEOT and unknown values).
void sas_fdesc_install(Fgeomdesc_attr *desc);
void sas_edesc_install(Egeomdesc_attr *desc);

/// The descriptor requests this configuration answers beyond the common ones: none.
inline bool
sas_geomdesc_own(Sas_message, char *)
{
  return false;
}

/// The operations of a descriptor: here the table of its kind (null when it has none).
inline Fgeomfunc *
sas_fops(const Fgeomdesc_attr *desc)
{
  return desc->geo_func;
}
inline Egeomfunc *
sas_eops(const Egeomdesc_attr *desc)
{
  return desc->geo_func;
}

// ---- Generic records (a level record hangs from `data`) ----

struct m_attrib {
  M_sub_type sub_type;
  Model *m_ptr;
  char *data; ///< Geomodel_attr at GEO, else null
};

struct r_attrib {
  R_sub_type sub_type;
  Region *r_ptr;
  float x_min, x_max, y_min, y_max, z_min, z_max;
  char *data;
};

struct f_attrib {
  F_sub_type sub_type;
  Geo_type geo_type;
  Face *f_ptr;
  Sas_face_dspfunc dsp_func;
  float u_min, u_max, v_min, v_max;
  int32_t frac_code;
  Face *crk_mate;
  char *data;
  Fgeomdesc_attr *geo_ptr;
};

struct e_attrib {
  E_sub_type sub_type;
  Geo_type geo_type;
  Edge *e_ptr;
  Sas_edge_dspfunc dsp_func;
  int32_t frac_code;
  Edge *crk_mate;
  char *data;
  Egeomdesc_attr *geo_ptr;
  Edge *branch_ptr, *branch_fst;
};

struct v_attrib {
  V_sub_type sub_type;
  Vertex *v_ptr;
  Sas_vert_dspfunc dsp_func;
  float x_coord, y_coord, z_coord;
  int32_t frac_code;
  Vertex *crk_mate;
  char *data;
  Vertex *branch_ptr, *branch_fst;
};

/// Surface parameters of a vertex use; one record may be shared by several uses.
struct vu_attrib {
  float u_coord, v_coord;
  char *data; ///< the mesh-level use record, never made: null
};

struct eu_attrib {
  char *mark;
};

// ---- Geometry level ----

/// Number of boundary-condition slots of a GEO record.
inline constexpr int SAS_MAX_BC = 6;

typedef struct geom_attr {
  float x_min, x_max, y_min, y_max, z_min, z_max;
  int32_t num_bc;
  int32_t bc_num[SAS_MAX_BC];
} Geomodel_attr;

typedef struct geor_attr {
  Region *dr_ptr;
  int32_t mat_num;
  int32_t tmpl;
} Georegion_attr;

typedef struct geof_attr {
  Face *df_ptr;
  int32_t gp_num;
  int32_t crk_num;
  int32_t num_bc;
  int32_t rivet_ort_num;
  int32_t f_opposite;
  float rot_ang;
  int32_t bc_num[SAS_MAX_BC];
  int32_t tmpl;
  int32_t retain;
} Geoface_attr;

typedef struct geoe_attr {
  Edge *de_ptr;
  Face *gf0_ptr, *gf1_ptr;
  int32_t split_flag;
  int32_t crk_num;
  int32_t num_bc;
  int32_t e_opposite;
  int32_t bc_num[SAS_MAX_BC];
  int32_t tmpl;
} Geoedge_attr;

typedef struct geov_attr {
  Vertex *dv_ptr;
  Edge *ge0_ptr, *ge1_ptr;
  int32_t split_flag;
  int32_t num_bc;
  int32_t bc_num[SAS_MAX_BC];
  int32_t tmpl;
} Geovert_attr;

// ---- Subdomain level; `up` holds an entity of the kind in `upptr` ----

typedef struct sdmr_attr {
  Region *sr_ptr;
  Region *gr_ptr;
  int32_t bemdomain_num;
  int32_t femdomain_num;
} Sdmregion_attr;

typedef struct sdmf_attr {
  Face *sf_ptr;
  char *up;
  Desc_type upptr;
} Sdmface_attr;

typedef struct sdme_attr {
  Edge *se_ptr;
  char *up;
  Desc_type upptr;
  Face *df0_ptr, *df1_ptr;
  int32_t split_flag;
} Sdmedge_attr;

typedef struct sdmv_attr {
  Vertex *sv_ptr;
  char *up;
  Desc_type upptr;
  Edge *de0_ptr, *de1_ptr;
  int32_t split_flag;
} Sdmvert_attr;

// ---- Subregion level ----

typedef struct srgr_attr {
  Region *vr_ptr;
  Region *dr_ptr;
} Srgregion_attr;

typedef struct srgf_attr {
  Face *vf_ptr;
  Face *df_ptr;
  int32_t mesh_class; ///< 0 none, 1 bilinear, 2 triangular, 3 collapsed, 4 transfinite, 5 free
} Srgface_attr;

typedef struct srge_attr {
  Edge *ve_ptr;
  char *up;
  Desc_type upptr;
  int32_t minsubdv;
  int32_t n_seg;
  float ratio;
} Srgedge_attr;

typedef struct srgv_attr {
  Vertex *vv_ptr;
  char *up;
  Desc_type upptr;
  Edge *se0_ptr, *se1_ptr;
  int32_t split_flag;
} Srgvert_attr;

// ---- Subdivision level ----

typedef struct sdvr_attr {
  Region *mr_ptr;
  Region *sr_ptr;
  int32_t mesh_flg;
} Sdvregion_attr;

typedef struct sdvf_attr {
  Face *mf_ptr;
  Face *sf_ptr;
  int32_t mesh_flg;
} Sdvface_attr;

typedef struct sdve_attr {
  Edge *me_ptr;
  Edge *se_ptr;
} Sdvedge_attr;

typedef struct sdvv_attr {
  Vertex *mv_ptr;
  char *up;
  Desc_type upptr;
  int32_t minsubdv;
} Sdvvert_attr;

// ---- Mesh level; `up` holds an SDV entity of the kind in `upptr` ----

typedef struct mshr_attr {
  Region *vr_ptr;       ///< the SDV region the element lies in
  Mesh_r_type m_r_type; ///< the solid element's type code; NO_ELEMENT while unset
} Mshregion_attr;

typedef struct mshf_attr {
  char *up; ///< SDV face, or the SDV region of a face inside a region
  Desc_type upptr;
  Mesh_f_type bemface_type; ///< type code of the face as a boundary element
  int32_t bemelem_num;
} Mshface_attr;

typedef struct mshe_attr {
  char *up; ///< SDV edge, face or region
  Desc_type upptr;
  int32_t midside_code; ///< 0 none, 1 midside node, 2 quarter-point node
  int32_t node_num;     ///< number of the midside node
} Mshedge_attr;

typedef struct mshv_attr {
  char *up; ///< SDV vertex, face or region
  Desc_type upptr;
  int32_t node_num;
} Mshvert_attr;

/// Told of every attribute record made or released: marks the program state changed.
void sas_cfg_changed(void);
/// What the reset of the attribute layer does after the surface tables are cleared: the
/// descriptor operation tables filled again.
void sas_cfg_after_reset(void);

#endif
