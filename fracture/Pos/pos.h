#ifndef POS_H
#define POS_H

// Response codes and the constant tables built on them: the names of the codes, the responses
// each analysis type delivers, the descriptor tables per use, the numbers of stored values and
// the code-to-position tables. All tables are constant data with one definition each.

/// A response code as stored with every node or element-node value.
using posResp = int;

/// Analysis type: -1 none, 0 boundary-element results, 1 finite-element results, 2 and 4
/// shell results of the two shell solvers.
using AnalType = int;

enum posBoolean : int { posFalse = 0, posTrue = 1 };

enum : posResp {
  NO_RESP = -1,
  ALL_RESP = 0,
  DISPL_X = 1,
  DISPL_Y = 2,
  DISPL_Z = 3,
  ROT_X = 4,
  ROT_Y = 5,
  ROT_Z = 6,
  TRACT_X = 7,
  TRACT_Y = 8,
  TRACT_Z = 9,
  FORCE_X = 10,
  FORCE_Y = 11,
  FORCE_Z = 12,
  MOMENT_X = 13,
  MOMENT_Y = 14,
  MOMENT_Z = 15,
  SIGMA_XX = 20,
  SIGMA_YY = 21,
  SIGMA_ZZ = 22,
  SIGMA_XY = 23,
  SIGMA_XZ = 24,
  SIGMA_YZ = 25,
  SIGMA_1 = 30,
  SIGMA_2 = 31,
  SIGMA_3 = 32,
  TRACT_NORM = 40,
  TRACT_SHEAR_PARL = 41,
  TRACT_SHEAR_PERP = 42,
  STR_ENGY_DNSTY = 45,
  TAU_MAX = 46,
  VON_MISES = 47,
  RES_NUU = 50,
  RES_NVV = 51,
  RES_NUV = 52,
  RES_MUU = 53,
  RES_MVV = 54,
  RES_MUV = 55,
  RES_QU = 56,
  RES_QV = 57,
  EFF_SR = 60,
  SIGMA_UU_TOP = 61,
  SIGMA_UU_BTM = 62,
  SIGMA_VV_TOP = 63,
  SIGMA_VV_BTM = 64,
  EPSILON_XX = 70,
  EPSILON_YY = 71,
  EPSILON_ZZ = 72,
  EPSILON_XY = 73,
  EPSILON_XZ = 74,
  EPSILON_YZ = 75,
  EPSILON_1 = 80,
  EPSILON_2 = 81,
  EPSILON_3 = 82,
  COD = 90,
  CSD = 91,
  CTD = 92,
  X_COORD = 100,
  Y_COORD = 101,
  Z_COORD = 102,
  USUM = 105,
  TEMPERATURE = 200
};

struct PosRespCodeTable {
  const char *resp;
  posResp resp_code;
};

/// Responses of one analysis type: names (ended by a null entry) and their codes.
struct posRespDesc {
  AnalType anal_type;
  int num_responses;
  const char *const *responses;
  const posResp *resp_code;
};

struct PosNumResp {
  AnalType anal_type;
  int num_resp;
};

struct PosRespCodeIndex {
  posResp resp_code;
  int index;
};

struct PosRespIndex {
  AnalType anal_type;
  const PosRespCodeIndex *resp_index;
};

/// The 62 codes with their names, in a fixed order; the same names with a null entry after.
extern const PosRespCodeTable resp_code_table[62];
extern const int num_resp_code_table;
extern const char *const resp_code_list[63];

/// Name lists (each ended by a null entry) and code lists per analysis type.
extern const char *const posBEM[26];
extern const char *const posBEMDefCon[23];
extern const char *const posBEMNode[4];
extern const char *const posBEMElem[19];
extern const char *const posFEM[19];
extern const char *const posSTAGS[21];
extern const char *const posSTAGSNode[7];
extern const char *const posSTAGSElem[15];
extern const char *const posABAQUS[14];
extern const char *const posABAQUSNode[14];
extern const char *const posABAQUSElem[2];
extern const posResp posBEM_CODE[25];
extern const posResp posBEMNode_CODE[3];
extern const posResp posBEMElem_CODE[18];
extern const posResp posFEM_CODE[18];
extern const posResp posSTAGS_CODE[20];
extern const posResp posSTAGSNode_CODE[6];
extern const posResp posSTAGSElem_CODE[14];
extern const posResp posABAQUS_CODE[13];
extern const posResp posABAQUSNode_CODE[13];
extern const posResp posABAQUSElem_CODE[1];

/// Descriptor tables, rows for analysis types 0, 1, 2, 4 and 4 again.
extern const posRespDesc posRespData[5];
extern const posRespDesc posRespDefCon[5];
extern const posRespDesc posRespLP[5];
extern const posRespDesc posNodeRespData[5];
extern const posRespDesc posElemRespData[5];

/// Values stored per node and per element node, rows as above.
extern const PosNumResp posNumNodeResp[5];
extern const PosNumResp posNumElemResp[5];

/// Code-to-position tables (no count: 24, 17, 19 and 12 pairs) and their table by type.
extern const PosRespCodeIndex posBEMRespIndex[24];
extern const PosRespCodeIndex posFEMRespIndex[17];
extern const PosRespCodeIndex posSTAGSRespIndex[19];
extern const PosRespCodeIndex posABAQUSRespIndex[12];
extern const PosRespIndex posNodeRespIndex[5];

#endif
