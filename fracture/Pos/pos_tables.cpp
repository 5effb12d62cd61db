// The response vocabulary as constant data. The lists are read by index and by their null
// terminators; the counts of the descriptor rows are what the users take, so a list may hold
// more names than its row counts (the boundary-element list of 25 behind a count of 22).
#include "Pos/pos.h"

// Pairs each response name with its code, so either can be looked up from the other. Row k holds
// the same name as resp_code_list[k], for instance SIGMA_1 at 23 in both, so a new response goes
// into both at the same place. The row position is not the code's value: the index tables below
// use codes as high as 200 while this table has 62 rows.
const PosRespCodeTable resp_code_table[62] = {
    {"NO_RESP", NO_RESP},
    {"ALL_RESP", ALL_RESP},
    {"DISPL_X", DISPL_X},
    {"DISPL_Y", DISPL_Y},
    {"DISPL_Z", DISPL_Z},
    {"ROT_X", ROT_X},
    {"ROT_Y", ROT_Y},
    {"ROT_Z", ROT_Z},
    {"TRACT_X", TRACT_X},
    {"TRACT_Y", TRACT_Y},
    {"TRACT_Z", TRACT_Z},
    {"FORCE_X", FORCE_X},
    {"FORCE_Y", FORCE_Y},
    {"FORCE_Z", FORCE_Z},
    {"MOMENT_X", MOMENT_X},
    {"MOMENT_Y", MOMENT_Y},
    {"MOMENT_Z", MOMENT_Z},
    {"SIGMA_XX", SIGMA_XX},
    {"SIGMA_YY", SIGMA_YY},
    {"SIGMA_ZZ", SIGMA_ZZ},
    {"SIGMA_XY", SIGMA_XY},
    {"SIGMA_XZ", SIGMA_XZ},
    {"SIGMA_YZ", SIGMA_YZ},
    {"SIGMA_1", SIGMA_1},
    {"SIGMA_2", SIGMA_2},
    {"SIGMA_3", SIGMA_3},
    {"TRACT_NORM", TRACT_NORM},
    {"TRACT_SHEAR_PARL", TRACT_SHEAR_PARL},
    {"TRACT_SHEAR_PERP", TRACT_SHEAR_PERP},
    {"STR_ENGY_DNSTY", STR_ENGY_DNSTY},
    {"TAU_MAX", TAU_MAX},
    {"VON_MISES", VON_MISES},
    {"RES_NUU", RES_NUU},
    {"RES_NVV", RES_NVV},
    {"RES_NUV", RES_NUV},
    {"RES_MUU", RES_MUU},
    {"RES_MVV", RES_MVV},
    {"RES_MUV", RES_MUV},
    {"RES_QU", RES_QU},
    {"RES_QV", RES_QV},
    {"EFF_SR", EFF_SR},
    {"SIGMA_UU_TOP", SIGMA_UU_TOP},
    {"SIGMA_UU_BTM", SIGMA_UU_BTM},
    {"SIGMA_VV_TOP", SIGMA_VV_TOP},
    {"SIGMA_VV_BTM", SIGMA_VV_BTM},
    {"EPSILON_XX", EPSILON_XX},
    {"EPSILON_YY", EPSILON_YY},
    {"EPSILON_ZZ", EPSILON_ZZ},
    {"EPSILON_XY", EPSILON_XY},
    {"EPSILON_XZ", EPSILON_XZ},
    {"EPSILON_YZ", EPSILON_YZ},
    {"EPSILON_1", EPSILON_1},
    {"EPSILON_2", EPSILON_2},
    {"EPSILON_3", EPSILON_3},
    {"COD", COD},
    {"CSD", CSD},
    {"CTD", CTD},
    {"X_COORD", X_COORD},
    {"Y_COORD", Y_COORD},
    {"Z_COORD", Z_COORD},
    {"USUM", USUM},
    {"TEMPERATURE", TEMPERATURE},
};

// The row count as a separate number. The table has no closing row, so a loop over it has to end
// on this value, and a row added above needs the count raised with it.
const int num_resp_code_table = 62;

// The names alone, ended by nullptr for readers that walk to the end without a count; hence 63
// slots for 62 names.
const char *const resp_code_list[63] = {
    "NO_RESP",
    "ALL_RESP",
    "DISPL_X",
    "DISPL_Y",
    "DISPL_Z",
    "ROT_X",
    "ROT_Y",
    "ROT_Z",
    "TRACT_X",
    "TRACT_Y",
    "TRACT_Z",
    "FORCE_X",
    "FORCE_Y",
    "FORCE_Z",
    "MOMENT_X",
    "MOMENT_Y",
    "MOMENT_Z",
    "SIGMA_XX",
    "SIGMA_YY",
    "SIGMA_ZZ",
    "SIGMA_XY",
    "SIGMA_XZ",
    "SIGMA_YZ",
    "SIGMA_1",
    "SIGMA_2",
    "SIGMA_3",
    "TRACT_NORM",
    "TRACT_SHEAR_PARL",
    "TRACT_SHEAR_PERP",
    "STR_ENGY_DNSTY",
    "TAU_MAX",
    "VON_MISES",
    "RES_NUU",
    "RES_NVV",
    "RES_NUV",
    "RES_MUU",
    "RES_MVV",
    "RES_MUV",
    "RES_QU",
    "RES_QV",
    "EFF_SR",
    "SIGMA_UU_TOP",
    "SIGMA_UU_BTM",
    "SIGMA_VV_TOP",
    "SIGMA_VV_BTM",
    "EPSILON_XX",
    "EPSILON_YY",
    "EPSILON_ZZ",
    "EPSILON_XY",
    "EPSILON_XZ",
    "EPSILON_YZ",
    "EPSILON_1",
    "EPSILON_2",
    "EPSILON_3",
    "COD",
    "CSD",
    "CTD",
    "X_COORD",
    "Y_COORD",
    "Z_COORD",
    "USUM",
    "TEMPERATURE",
    nullptr,
};

// The order matters twice. Each name stands at the position of its code in posBEM_CODE, and
// NO_RESP at 21 closes the part that a count of 22 covers. The coordinates at 22 to 24 come into
// reach with the count of 25 in posRespLP or by walking to the null, so a response added after
// NO_RESP is missed by users of the shorter count.
const char *const posBEM[26] = {
    "DISPL_X",  "DISPL_Y",        "DISPL_Z",  "TRACT_X",   "TRACT_Y",    "TRACT_Z", "SIGMA_XX",
    "SIGMA_YY", "SIGMA_ZZ",       "SIGMA_XY", "SIGMA_XZ",  "SIGMA_YZ",   "SIGMA_1", "SIGMA_2",
    "SIGMA_3",  "STR_ENGY_DNSTY", "TAU_MAX",  "VON_MISES", "TRACT_NORM", "COD",     "USUM",
    "NO_RESP",  "X_COORD",        "Y_COORD",  "Z_COORD",   nullptr,
};

// The first 22 names of posBEM with the null straight after NO_RESP, so even a walk to the null
// stops before the coordinates. It can share posBEM_CODE because those 22 positions agree.
const char *const posBEMDefCon[23] = {
    "DISPL_X",    "DISPL_Y",  "DISPL_Z",  "TRACT_X",        "TRACT_Y",  "TRACT_Z",
    "SIGMA_XX",   "SIGMA_YY", "SIGMA_ZZ", "SIGMA_XY",       "SIGMA_XZ", "SIGMA_YZ",
    "SIGMA_1",    "SIGMA_2",  "SIGMA_3",  "STR_ENGY_DNSTY", "TAU_MAX",  "VON_MISES",
    "TRACT_NORM", "COD",      "USUM",     "NO_RESP",        nullptr,
};

const char *const posBEMNode[4] = {
    "DISPL_X",
    "DISPL_Y",
    "DISPL_Z",
    nullptr,
};

// posBEM without the displacements, USUM and the coordinates. SIGMA_XX is at 3 here and at 6 in
// posBEM, so a position found in one list cannot be used in the other.
const char *const posBEMElem[19] = {
    "TRACT_X",   "TRACT_Y",    "TRACT_Z", "SIGMA_XX", "SIGMA_YY", "SIGMA_ZZ",       "SIGMA_XY",
    "SIGMA_XZ",  "SIGMA_YZ",   "SIGMA_1", "SIGMA_2",  "SIGMA_3",  "STR_ENGY_DNSTY", "TAU_MAX",
    "VON_MISES", "TRACT_NORM", "COD",     "NO_RESP",  nullptr,
};

const char *const posFEM[19] = {
    "DISPL_X",  "DISPL_Y",     "DISPL_Z",  "FORCE_X",  "FORCE_Y",  "FORCE_Z", "SIGMA_XX",
    "SIGMA_YY", "SIGMA_ZZ",    "SIGMA_XY", "SIGMA_XZ", "SIGMA_YZ", "SIGMA_1", "SIGMA_2",
    "SIGMA_3",  "TEMPERATURE", "USUM",     "NO_RESP",  nullptr,
};

// The six names of posSTAGSNode followed by the fourteen of posSTAGSElem, so element position k is
// position 6 + k here: EFF_SR is at 8 there and at 14 here.
const char *const posSTAGS[21] = {
    "DISPL_X", "DISPL_Y",      "DISPL_Z",      "ROT_X",        "ROT_Y",        "ROT_Z",   "RES_NUU",
    "RES_NVV", "RES_NUV",      "RES_MUU",      "RES_MVV",      "RES_MUV",      "RES_QU",  "RES_QV",
    "EFF_SR",  "SIGMA_UU_TOP", "SIGMA_UU_BTM", "SIGMA_VV_TOP", "SIGMA_VV_BTM", "NO_RESP", nullptr,
};

const char *const posSTAGSNode[7] = {
    "DISPL_X", "DISPL_Y", "DISPL_Z", "ROT_X", "ROT_Y", "ROT_Z", nullptr,
};

const char *const posSTAGSElem[15] = {
    "RES_NUU",      "RES_NVV",      "RES_NUV",      "RES_MUU", "RES_MVV",
    "RES_MUV",      "RES_QU",       "RES_QV",       "EFF_SR",  "SIGMA_UU_TOP",
    "SIGMA_UU_BTM", "SIGMA_VV_TOP", "SIGMA_VV_BTM", "NO_RESP", nullptr,
};

// NO_RESP sits at 12, just past the count of 12 in the descriptor rows. A reader going by the
// count gets the twelve real responses, while one walking to the null also meets NO_RESP.
const char *const posABAQUS[14] = {
    "DISPL_X", "DISPL_Y", "DISPL_Z",  "ROT_X",    "ROT_Y",    "ROT_Z",   "FORCE_X",
    "FORCE_Y", "FORCE_Z", "MOMENT_X", "MOMENT_Y", "MOMENT_Z", "NO_RESP", nullptr,
};

const char *const posABAQUSNode[14] = {
    "DISPL_X", "DISPL_Y", "DISPL_Z",  "ROT_X",    "ROT_Y",    "ROT_Z",   "FORCE_X",
    "FORCE_Y", "FORCE_Z", "MOMENT_X", "MOMENT_Y", "MOMENT_Z", "NO_RESP", nullptr,
};

const char *const posABAQUSElem[2] = {
    "NO_RESP",
    nullptr,
};

// Codes parallel to posBEM, entry for entry. The code arrays have no end mark, so the count in the
// descriptor row is their bound.
const posResp posBEM_CODE[25] = {
    DISPL_X,    DISPL_Y,  DISPL_Z,  TRACT_X, TRACT_Y, TRACT_Z, SIGMA_XX,       SIGMA_YY, SIGMA_ZZ,
    SIGMA_XY,   SIGMA_XZ, SIGMA_YZ, SIGMA_1, SIGMA_2, SIGMA_3, STR_ENGY_DNSTY, TAU_MAX,  VON_MISES,
    TRACT_NORM, COD,      USUM,     NO_RESP, X_COORD, Y_COORD, Z_COORD,
};

const posResp posBEMNode_CODE[3] = {
    DISPL_X,
    DISPL_Y,
    DISPL_Z,
};

const posResp posBEMElem_CODE[18] = {
    TRACT_X, TRACT_Y, TRACT_Z, SIGMA_XX,       SIGMA_YY, SIGMA_ZZ,  SIGMA_XY,   SIGMA_XZ, SIGMA_YZ,
    SIGMA_1, SIGMA_2, SIGMA_3, STR_ENGY_DNSTY, TAU_MAX,  VON_MISES, TRACT_NORM, COD,      NO_RESP,
};

const posResp posFEM_CODE[18] = {
    DISPL_X,  DISPL_Y,  DISPL_Z,  FORCE_X, FORCE_Y, FORCE_Z, SIGMA_XX,    SIGMA_YY, SIGMA_ZZ,
    SIGMA_XY, SIGMA_XZ, SIGMA_YZ, SIGMA_1, SIGMA_2, SIGMA_3, TEMPERATURE, USUM,     NO_RESP,
};

// Moving an entry here without moving its name in posSTAGS still compiles, but the name then
// yields a neighbour's code.
const posResp posSTAGS_CODE[20] = {
    DISPL_X, DISPL_Y,      DISPL_Z,      ROT_X,        ROT_Y,        ROT_Z,   RES_NUU,
    RES_NVV, RES_NUV,      RES_MUU,      RES_MVV,      RES_MUV,      RES_QU,  RES_QV,
    EFF_SR,  SIGMA_UU_TOP, SIGMA_UU_BTM, SIGMA_VV_TOP, SIGMA_VV_BTM, NO_RESP,
};

const posResp posSTAGSNode_CODE[6] = {
    DISPL_X, DISPL_Y, DISPL_Z, ROT_X, ROT_Y, ROT_Z,
};

const posResp posSTAGSElem_CODE[14] = {
    RES_NUU, RES_NVV, RES_NUV,      RES_MUU,      RES_MVV,      RES_MUV,      RES_QU,
    RES_QV,  EFF_SR,  SIGMA_UU_TOP, SIGMA_UU_BTM, SIGMA_VV_TOP, SIGMA_VV_BTM, NO_RESP,
};

const posResp posABAQUS_CODE[13] = {
    DISPL_X, DISPL_Y, DISPL_Z,  ROT_X,    ROT_Y,    ROT_Z,   FORCE_X,
    FORCE_Y, FORCE_Z, MOMENT_X, MOMENT_Y, MOMENT_Z, NO_RESP,
};

const posResp posABAQUSNode_CODE[13] = {
    DISPL_X, DISPL_Y, DISPL_Z,  ROT_X,    ROT_Y,    ROT_Z,   FORCE_X,
    FORCE_Y, FORCE_Z, MOMENT_X, MOMENT_Y, MOMENT_Z, NO_RESP,
};

const posResp posABAQUSElem_CODE[1] = {
    NO_RESP,
};

// Each row gives a selecting value, a count, the names and the parallel codes. The last two rows
// are alike, so row 3, row 4 and the first row whose value is 4 lead to the same lists. The counts
// include NO_RESP except for posABAQUS.
const posRespDesc posRespData[5] = {
    {0, 22, posBEM, posBEM_CODE},       {1, 18, posFEM, posFEM_CODE},
    {2, 20, posSTAGS, posSTAGS_CODE},   {4, 12, posABAQUS, posABAQUS_CODE},
    {4, 12, posABAQUS, posABAQUS_CODE},
};

// Differs from posRespData in the first row's names, which end before the coordinates.
const posRespDesc posRespDefCon[5] = {
    {0, 22, posBEMDefCon, posBEM_CODE}, {1, 18, posFEM, posFEM_CODE},
    {2, 20, posSTAGS, posSTAGS_CODE},   {4, 12, posABAQUS, posABAQUS_CODE},
    {4, 12, posABAQUS, posABAQUS_CODE},
};

// Differs from posRespData in the first count. With 25 a loop passes NO_RESP at 21 on its way to
// the coordinates, so it must not take NO_RESP as the end.
const posRespDesc posRespLP[5] = {
    {0, 25, posBEM, posBEM_CODE},       {1, 18, posFEM, posFEM_CODE},
    {2, 20, posSTAGS, posSTAGS_CODE},   {4, 12, posABAQUS, posABAQUS_CODE},
    {4, 12, posABAQUS, posABAQUS_CODE},
};

const posRespDesc posNodeRespData[5] = {
    {0, 3, posBEMNode, posBEMNode_CODE},        {1, 18, posFEM, posFEM_CODE},
    {2, 6, posSTAGSNode, posSTAGSNode_CODE},    {4, 12, posABAQUSNode, posABAQUSNode_CODE},
    {4, 12, posABAQUSNode, posABAQUSNode_CODE},
};

// A count of 0 means no element responses although the pointers are set. posFEM is the complete
// list, so a reader must go by the count here and not walk to the null.
const posRespDesc posElemRespData[5] = {
    {0, 18, posBEMElem, posBEMElem_CODE},      {1, 0, posFEM, posFEM_CODE},
    {2, 14, posSTAGSElem, posSTAGSElem_CODE},  {4, 0, posABAQUSElem, posABAQUSElem_CODE},
    {4, 0, posABAQUSElem, posABAQUSElem_CODE},
};

// Repeats the counts of posNodeRespData row by row; the two have to change together.
const PosNumResp posNumNodeResp[5] = {{0, 3}, {1, 18}, {2, 6}, {4, 12}, {4, 12}};

// Repeats the counts of posElemRespData in the same way.
const PosNumResp posNumElemResp[5] = {{0, 18}, {1, 0}, {2, 14}, {4, 0}, {4, 0}};

// Pairs a code with a position. Positions restart at 0 with code 7, so 0 belongs to code 1 and to
// code 7, and a position alone does not identify a response. There is no end mark, so a search
// needs the length, 24, from elsewhere.
const PosRespCodeIndex posBEMRespIndex[24] = {
    {1, 0},   {2, 1},   {3, 2},   {7, 0},   {8, 1},    {9, 2},    {20, 3},   {21, 4},
    {22, 5},  {23, 6},  {24, 7},  {25, 8},  {30, 9},   {31, 10},  {32, 11},  {45, 12},
    {46, 13}, {47, 14}, {40, 15}, {90, 16}, {100, 17}, {101, 18}, {102, 19}, {105, 20},
};

const PosRespCodeIndex posFEMRespIndex[17] = {
    {1, 0},  {2, 1},   {3, 2},   {10, 3},  {11, 4},  {12, 5},  {20, 6},   {21, 7},   {22, 8},
    {23, 9}, {24, 10}, {25, 11}, {30, 12}, {31, 13}, {32, 14}, {200, 15}, {105, 16},
};

// Codes 1 to 6 give positions in posSTAGSNode; from code 50 on the positions restart and follow
// posSTAGSElem. {60, 8}, for example, leads to EFF_SR there.
const PosRespCodeIndex posSTAGSRespIndex[19] = {
    {1, 0},  {2, 1},  {3, 2},  {4, 3},  {5, 4},  {6, 5},  {50, 0},  {51, 1},  {52, 2},  {53, 3},
    {54, 4}, {55, 5}, {56, 6}, {57, 7}, {60, 8}, {61, 9}, {62, 10}, {63, 11}, {64, 12},
};

// One run from 0 to 11 in the order of posABAQUSNode; position 12, NO_RESP, has no entry.
const PosRespCodeIndex posABAQUSRespIndex[12] = {
    {1, 0},  {2, 1},  {3, 2},  {4, 3},  {5, 4},   {6, 5},
    {10, 6}, {11, 7}, {12, 8}, {13, 9}, {14, 10}, {15, 11},
};

// Selected by the same values as the descriptor rows. The rows carry no length although the tables
// hold 24, 17, 19 and 12 entries.
const PosRespIndex posNodeRespIndex[5] = {
    {0, posBEMRespIndex},    {1, posFEMRespIndex},    {2, posSTAGSRespIndex},
    {4, posABAQUSRespIndex}, {4, posABAQUSRespIndex},
};
