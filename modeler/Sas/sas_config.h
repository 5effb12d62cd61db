#ifndef SAS_CONFIG_H
#define SAS_CONFIG_H

// The attribute layer's configuration of the solid modeler: one geometry level, its own
// request numbers and attribute types, records that carry the handle of the modeler object an
// entity stands for and no display operation or branch mates, and geometry descriptors that
// hold their own operations. The kernel and attribute sources shared with the fracture
// program include it by this path; a request they send has the same number in both.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

#include <cstdint>

/// Request numbers of the modeler's attribute handlers, gaps included; numbers that no
/// handler answers are reserved.
enum Sas_message : int32_t {
  // Generic requests; SET_MARK, GET_MARK and GET_MATE have no handler.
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
  SET_MARK = 12,
  GET_MARK = 13,
  SET_MATE = 14,
  GET_MATE = 15,
  SET_REVFUNC = 16,

  // Model requests; only MAKE_GEO_MODEL, CHK_MODEL_TYPE and GET_SUB_TYPE (vertices) are answered.
  MAKE_GEO_MODEL = 100,
  MAKE_SDM_MODEL = 101,
  MAKE_SRG_MODEL = 102,
  MAKE_SDV_MODEL = 103,
  MAKE_MSH_MODEL = 104,
  CHK_MODEL_TYPE = 105,
  GET_SUB_TYPE = 106,

  // Region requests.
  MAKE_GEO_REGION = 200,
  MAKE_SDM_REGION = 201,
  MAKE_SRG_REGION = 202,
  MAKE_SDV_REGION = 203,
  MAKE_MSH_REGION = 204,
  SET_REGION_BOX = 205,
  GET_REGION_BOX = 206,

  // Face requests.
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
  SET_ZAROBJ = 411,
  GET_ZAROBJ = 412,

  // Edge requests.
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

  // Vertex requests.
  MAKE_GEO_VERTEX = 700,
  MAKE_SDM_VERTEX = 701,
  MAKE_SRG_VERTEX = 702,
  MAKE_SDV_VERTEX = 703,
  MAKE_MSH_VERTEX = 704,
  SET_XYZ = 705,
  GET_XYZ = 706,

  // Vertex-use requests; MAKE_MSH_VERTUSE has no handler.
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
  SET_GMODEL_BCS = 1018,
  GET_GMODEL_BCS = 1019,
  SET_MATNUM = 1020,
  GET_MATNUM = 1021,
  SET_BDRY_COND = 1022,
  GET_BDRY_COND = 1023,
  SET_UNIF_VAL = 1024,
  GET_UNIF_VAL = 1025,
  GET_GE_NF = 1026,
  SET_GE_NF = 1027,
  SET_EULER_ANG = 1028,
  GET_EULER_ANG = 1029,
  SET_GPNUM = 1030,
  GET_GPNUM = 1031,
  SET_ESNUM = 1032,
  GET_ESNUM = 1033,
  SET_GVNUM = 1034,
  GET_GVNUM = 1035,
  SET_IVNUM = 1036,
  GET_IVNUM = 1037,
  SET_CRKNUM = 1038,
  GET_CRKNUM = 1039,
  SET_ROTANG = 1040,
  GET_ROTANG = 1041,

  // Subdomain level: numbers only, no handler answers them.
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
  SET_N_BEMELEMS = 1123,
  SET_N_BEMNODES = 1124,
  SET_N_MASTERELEMS = 1125,
  SET_N_SLAVEELEMS = 1126,
  SET_N_MASTERNODES = 1127,
  SET_N_SLAVENODES = 1128,
  SET_N_FREENODES = 1129,
  SET_N_CRKFRONTNODES = 1130,
  SET_N_CRKEDGENODES = 1131,
  SET_N_CRKFACENODES = 1132,
  SET_N_CRKFACEELEMS = 1133,
  GET_N_BEMELEMS = 1134,
  GET_N_BEMNODES = 1135,
  GET_N_MASTERELEMS = 1136,
  GET_N_SLAVEELEMS = 1137,
  GET_N_MASTERNODES = 1138,
  GET_N_SLAVENODES = 1139,
  GET_N_FREENODES = 1140,
  GET_N_CRKFRONTNODES = 1141,
  GET_N_CRKEDGENODES = 1142,
  GET_N_CRKFACENODES = 1143,
  GET_N_CRKFACEELEMS = 1144,

  // Subregion level: numbers only.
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

  // Subdivision level: numbers only.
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

  // Mesh level: numbers only.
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
  SET_QUAD_ELEMS = 1413,
  TST_QUAD_ELEMS = 1414,
  CLR_QUAD_ELEMS = 1415,
  SET_MIDSIDE_POS = 1416,
  GET_MIDSIDE_POS = 1417,
  GET_MIDSIDE_COORD = 1418,
  SET_NUM_FEMELEMS = 1419,
  SET_NUM_FEMNODES = 1420,
  SET_NUM_DOMAINS = 1421,
  SET_NUM_BEMELEMS = 1422,
  SET_NUM_BEMNODES = 1423,
  GET_NUM_FEMELEMS = 1424,
  GET_NUM_FEMNODES = 1425,
  GET_NUM_DOMAINS = 1426,
  GET_NUM_BEMELEMS = 1427,
  GET_NUM_BEMNODES = 1428,
  SET_BEM_GAUSS = 1429,
  GET_BEM_GAUSS = 1430,
  SET_FEMELEM_NUM = 1431,
  GET_FEMELEM_NUM = 1432,
  CLR_FEMELEM_NUM = 1433,
  SET_BEMELEM_NUM = 1434,
  GET_BEMELEM_NUM = 1435,
  CLR_BEMELEM_NUM = 1436,
  SET_NODE_NUM = 1437,
  GET_NODE_NUM = 1438,
  CLR_NODE_NUM = 1439,
  SET_NODE_DISPL = 1440,
  GET_NODE_DISPL = 1441,
  SET_BEM_EU_TRACT = 1442,
  GET_BEM_EU_TRACT = 1443,
  GET_NODE_BDRYVAL = 1444,
  GET_NODE_NORMAL = 1445,
  TST_OFFSET_SET = 1446,
  SET_OFFSET = 1447,
  GET_OFFSET = 1448,
  CPY_MSHVU_ATTR = 1449,
  GET_MIDSIDE_PARCOORD = 1450,
  SET_NODENUMTYPE = 1451,
  GET_NODENUMTYPE = 1452,
  SET_BEM_EU_TRACTM = 1453,
  GET_BEM_EU_TRACTM = 1454,
  SET_BEM_EU_DISPT = 1455,
  GET_BEM_EU_DISPT = 1456,
  SET_BEM_EU_DISPM = 1457,
  GET_BEM_EU_DISPM = 1458,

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

/// Attribute block types of the records.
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
  GEO_REGION_ATTR = 12,
  GEO_FACE_ATTR = 13,
  GEO_EDGE_ATTR = 14,
  GEO_VERT_ATTR = 15,
  F_GEOM_DESC_ATTR = 16,
  E_GEOM_DESC_ATTR = 17,
  PLAN_SURF_ATTR = 18,
  SPL_QUA_ATTR = 19,
  SPL_TRI_ATTR = 20,
  SPL_CRV_ATTR = 21,
  GENERIC_ATTR = 22
};

// The level of an entity's record: the generic record alone, or with its geometry-level
// record (M_sub_type of models is the kernel's).
enum R_sub_type : int32_t { GEN_REGION = 0, GEO_REGION = 1 };
enum F_sub_type : int32_t { GEN_FACE = 0, GEO_FACE = 1 };
enum E_sub_type : int32_t { GEN_EDGE = 0, GEO_EDGE = 1 };
enum V_sub_type : int32_t { GEN_VERT = 0, GEO_VERT = 1 };

/// Kind of geometry of a face or edge.
enum Geo_type : int32_t {
  FREE_GEOT = 0,
  PLAN_FACE = 1,
  BSPL_FACE = 2,
  BZIE_FACE = 3,
  LINE_EDGE = 4,
  BSPL_EDGE = 5
};

/// The highest vertex crack category this configuration knows (vBranch).
inline constexpr int SAS_VT_MAX_CATEGORY = 5;

typedef struct m_attrib Model_attrib;
typedef struct r_attrib Region_attrib;
typedef struct f_attrib Face_attrib;
typedef struct e_attrib Edge_attrib;
typedef struct v_attrib Vertex_attrib;
typedef struct vu_attrib Vertexuse_attrib;
typedef struct eu_attrib Edgeuse_attrib;
typedef struct s_attrib Shell_attrib;
typedef struct l_attrib Loop_attrib;
typedef struct fu_attrib Faceuse_attrib;
typedef struct lu_attrib Loopuse_attrib;

typedef struct fgeomdesc_attr Fgeomdesc_attr;
typedef struct egeomdesc_attr Egeomdesc_attr;

// ---- Operations a geometry descriptor holds, by kind of geometry ----

typedef int (*Sas_f_maptol_op)(Fgeomdesc_attr *fdesc, float *ratio_tol);
typedef int (*Sas_f_bndbox_op)(Face_attrib *f_att, float *bnd_box);
typedef int (*Sas_f_intsctline_op)(Face_attrib *f_att, const GeoLine *line);
typedef int (*Sas_f_eval_op)(Fgeomdesc_attr *fdesc,
                             Map_pnt *m_pnt,
                             int norm_flag,
                             GeoPoint *normal);
typedef int (*Sas_f_proxmty_op)(Fgeomdesc_attr *fdesc, Map_pnt *coords);
typedef int (*Sas_f_hit_op)(Fgeomdesc_attr *fdesc, const GeoLine *pick, float *t, Map_pnt *m_pnt);
/// coords[0] and coords[1]: the two ends of the new edge.
typedef int (*Sas_f_edgedesc_op)(Fgeomdesc_attr *fdesc,
                                 Map_pnt *coords,
                                 Geo_type *e_type,
                                 Intrp_pts *pts);
typedef int (*Sas_f_facenorm_op)(Face_attrib *f_att, GeoPoint *normal);
/// Plane sections and splits of faces are not made by any kind of surface: they answer 0.
typedef int (*Sas_f_intsctplan_op)(Face_attrib *f_att, const GeoPlane *plane, Intrp_pts *pts);
typedef int (*Sas_f_split_op)(Face_attrib *f_att,
                              Edge *e,
                              Tplgy_pts *vts0,
                              Intrp_pts *pts0,
                              Tplgy_pts *vts1,
                              Intrp_pts *pts1);
typedef int (*Sas_f_squeeze_op)(
    Face_attrib *f0_att, Face_attrib *f1_att, Edge *e, Vertex **v0, Tplgy_pts *vts, Intrp_pts *pts);
typedef int (*Sas_f_reverse_op)(Fgeomdesc_attr *fdesc);

typedef int (*Sas_e_hit_op)(Edge_attrib *e_att,
                            const GeoLine *pick,
                            const float *tol,
                            GeoPointPar *t,
                            GeoPoint *clst,
                            float *ratio);
typedef int (*Sas_e_proxmty_op)(
    float *tol, Edge_attrib *e_att, GeoPoint *pt, float *ratio, GeoPoint *tangent);
typedef int (*Sas_e_split_op)(Edge_attrib *e_att, float ratio, Intrp_pts *pts0, Intrp_pts *pts1);
typedef int (*Sas_e_squeeze_op)(Edge_attrib *e_keep, Edge_attrib *e_del, Intrp_pts *pts);
typedef int (*Sas_e_intsctplan_op)(Edge_attrib *e_att,
                                   const GeoPlane *plane,
                                   GeoPoint *pt,
                                   float *ratio);
typedef int (*Sas_e_minsubdv_op)(Edge_attrib *e_att, int *n_seg);
typedef int (*Sas_e_subdvd_op)(Edge_attrib *e_att, int n_seg, int quad, float ratio, GeoPoint *pts);
typedef float (*Sas_e_len_op)(Edge_attrib *e_att);
typedef int (*Sas_e_reverse_op)(Egeomdesc_attr *edesc);

/// Face geometry descriptor, shared by the faces on one surface (ref_cnt) and kept in the ring
/// of all face descriptors; its operations are those of its geo_type, filled when it is made.
struct fgeomdesc_attr {
  Geo_type geo_type;
  Fgeomdesc_attr *next, *last;
  int32_t ref_cnt;
  int32_t level; ///< always 0: the geometry level
  int32_t crk_flag;
  Sas_f_maptol_op maptol_func;
  Sas_f_bndbox_op bndbox_func;
  Sas_f_intsctline_op intsctline_func;
  Sas_f_eval_op eval_func;
  Sas_f_proxmty_op proxmty_func;
  Sas_f_hit_op hit_func;
  Sas_f_edgedesc_op edgedesc_func;
  Sas_f_facenorm_op facenorm_func;
  Sas_f_intsctplan_op intsctplan_func;
  Sas_f_split_op split_func;
  Sas_f_squeeze_op squeeze_func;
  char *data; ///< GeoPoly, Spl_qua or Spl_tri
  Sas_f_reverse_op reverse_func;
};

/// Edge geometry descriptor; sharing is counted by the attribute block.
struct egeomdesc_attr {
  Geo_type geo_type;
  Sas_e_hit_op hit_func;
  Sas_e_proxmty_op proxmty_func;
  Sas_e_split_op split_func;
  Sas_e_squeeze_op squeeze_func;
  Sas_e_intsctplan_op intsctplan_func;
  Sas_e_minsubdv_op minsubdv_func;
  Sas_e_subdvd_op subdvd_func;
  Sas_e_len_op len_func;
  char *data; ///< Spl_crv of a B-spline edge, null for a line
  Sas_e_reverse_op reverse_func;
};

/// Gives a new or just read descriptor the operations of its geo_type, in its own fields.
void sas_fdesc_install(Fgeomdesc_attr *desc);
void sas_edesc_install(Egeomdesc_attr *desc);

/// Installs again only the reverse operation of the descriptor's geo_type (null: nothing).
void sas_fdesc_set_reverse(Fgeomdesc_attr *desc);
void sas_edesc_set_reverse(Egeomdesc_attr *desc);
/// The descriptor requests this configuration answers beyond the common ones (SET_REVFUNC):
/// true when msg was one of them and has been answered for desc.
bool sas_geomdesc_own(Sas_message msg, char *desc);

/// The operations of a descriptor: here its own fields.
inline const Fgeomdesc_attr *
sas_fops(const Fgeomdesc_attr *desc)
{
  return desc;
}
inline const Egeomdesc_attr *
sas_eops(const Egeomdesc_attr *desc)
{
  return desc;
}

// ---- Generic records (the geometry-level record hangs from `data`) ----

struct m_attrib {
  M_sub_type sub_type;
  Model *m_ptr;
  char *data; ///< Geomodel_attr once MAKE_GEO_MODEL was sent, else null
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
  float u_min, u_max, v_min, v_max;
  int32_t frac_code;
  Face *crk_mate;
  char *data;
  Fgeomdesc_attr *geo_ptr;
  long zar_obj; ///< handle of the modeler object the face stands for
};

struct e_attrib {
  E_sub_type sub_type;
  Geo_type geo_type;
  Edge *e_ptr;
  int32_t frac_code;
  Edge *crk_mate;
  char *data;
  Egeomdesc_attr *geo_ptr;
  long zar_obj;
};

struct v_attrib {
  V_sub_type sub_type;
  Vertex *v_ptr;
  float x_coord, y_coord, z_coord;
  int32_t frac_code;
  Vertex *crk_mate;
  char *data;
  long zar_obj;
};

/// Surface parameters of a vertex use; one record may be shared by several uses.
struct vu_attrib {
  float u_coord, v_coord;
  char *data;
};

// Kinds that get no record.
struct eu_attrib {};
struct s_attrib {};
struct l_attrib {};
struct fu_attrib {};
struct lu_attrib {};

// ---- Geometry level ----

/// Boundary-condition bits of a face, edge and vertex: stored and returned only.
typedef uint32_t sasFaceBdryCond;
typedef uint32_t sasEdgeBdryCond;
typedef uint32_t sasVtBdryCond;

/// Length of the two file names of a model's boundary conditions.
inline constexpr int SAS_BCS_NAME_LEN = 80;

/// The argument of SET_GMODEL_BCS and GET_GMODEL_BCS.
typedef struct _sasModelBCs {
  int32_t bc_flag;
  char fem_conn[SAS_BCS_NAME_LEN];
  char fem_stress[SAS_BCS_NAME_LEN];
} sasModelBCs;

typedef struct geom_attr {
  float x_min, x_max, y_min, y_max, z_min, z_max;
  int32_t bc_flag;
  char fem_conn[SAS_BCS_NAME_LEN];
  char fem_stress[SAS_BCS_NAME_LEN];
} Geomodel_attr;

typedef struct geor_attr {
  Region *dr_ptr;
  int32_t mat_num, es_num, iv_num;
} Georegion_attr;

typedef struct geof_attr {
  Face *df_ptr;
  int32_t mat_num, gp_num, es_num;
  sasFaceBdryCond bdry_cond;
  float unif_val[3];
  int32_t gv_num, iv_num, crk_num;
  float rot_ang; ///< degrees
} Geoface_attr;

typedef struct geoe_attr {
  Edge *de_ptr;
  Face *gf0_ptr, *gf1_ptr;
  int32_t split_flag;
  Face *nf_ptr;
  sasEdgeBdryCond bdry_cond;
  float unif_val[6];
  int32_t gv_num, crk_num;
} Geoedge_attr;

typedef struct geov_attr {
  Vertex *dv_ptr;
  Edge *ge0_ptr, *ge1_ptr;
  int32_t split_flag;
  sasVtBdryCond bdry_cond;
  float euler_ang[3];
  float unif_val[6];
} Geovert_attr;

/// The modeler keeps no program state to tell of a record made or released.
inline void
sas_cfg_changed(void)
{}
/// Nothing to do after the surface tables are cleared: descriptors carry their own operations.
inline void
sas_cfg_after_reset(void)
{}

#endif
