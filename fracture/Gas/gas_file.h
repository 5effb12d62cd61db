#ifndef GAS_FILE_H
#define GAS_FILE_H

// The simulation-table section of the model file: every table with its item descriptor, the
// records its entries own and the crack objects, in a fixed order, binary or ASCII. Each part
// is read only from the file version that introduced it; older material and
// coordinate-system layouts are converted on reading. Versions are two ints, major and minor.

#include "Gas/gas_cs.h"
#include "Gas/gas_defs.h"
#include "Gas/gas_group.h"
#include "Gas/gas_mp.h"
#include "Gas/gas_msh.h"
#include "Odcp/odc_defs.h"

#include <cstdio>

/// Writes the thirteen parts in order; gasFalse as soon as one fails.
gasBoolean gas_write(FILE *fp, gasBoolean ascii);
/// Reads the parts that file_vers holds, in order, into tables just reset; gasFalse as soon as
/// one fails (the parts before stay read).
gasBoolean gas_read(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);

/// One part each; gasFalse on a failed write or read or a refused record.
gasBoolean gas_WriteMPs(FILE *fp, gasBoolean ascii);
gasBoolean gas_WriteGPs(FILE *fp, gasBoolean ascii);
gasBoolean gas_WriteMRP(FILE *fp, gasBoolean ascii);
gasBoolean gas_WriteCRK(FILE *fp, gasBoolean ascii);
gasBoolean gas_WriteMSH(FILE *fp, gasBoolean ascii);
gasBoolean gas_WriteBCs(FILE *fp, gasBoolean ascii);
gasBoolean gas_WriteModelBC(FILE *fp, gasBoolean ascii);
gasBoolean gas_WriteFaceBC(FILE *fp, gasBoolean ascii);
gasBoolean gas_WriteEdgeBC(FILE *fp, gasBoolean ascii);
gasBoolean gas_WriteVertBC(FILE *fp, gasBoolean ascii);
gasBoolean gas_WriteRivet_orts(FILE *fp, gasBoolean ascii);
gasBoolean gas_WriteSprings(FILE *fp, gasBoolean ascii);
gasBoolean gas_WriteSpdSheets(FILE *fp, gasBoolean ascii);
gasBoolean gas_WriteCS(FILE *fp, gasBoolean ascii);
gasBoolean gas_WriteBCSet(FILE *fp, gasBoolean ascii);
gasBoolean gas_WriteCohSurf(FILE *fp, gasBoolean ascii);
/// Cleans the groups first (gbl_group_rebuild), so that every id written is a live entity's.
gasBoolean gas_WriteGroup(FILE *fp, gasBoolean ascii);

gasBoolean gas_ReadMPs(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);
gasBoolean gas_ReadGPs(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);
gasBoolean gas_ReadMRP(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);
gasBoolean gas_ReadCRK(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);
gasBoolean gas_ReadMSH(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);
gasBoolean gas_ReadBCs(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);
gasBoolean gas_ReadModelBC(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);
gasBoolean gas_ReadFaceBC(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);
gasBoolean gas_ReadEdgeBC(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);
gasBoolean gas_ReadVertBC(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);
gasBoolean gas_ReadRivet_orts(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);
gasBoolean gas_ReadSprings(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);
gasBoolean gas_ReadSpdSheets(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);
gasBoolean gas_ReadCS(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);
gasBoolean gas_ReadBCSet(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);
gasBoolean gas_ReadCohSurf(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);
gasBoolean gas_ReadGroup(FILE *fp, gasBoolean ascii, int *cur_vers, int *file_vers);

/// Record writers: the creator line "%+ Creator: <name>()", then the values. 1 on success, 0
/// after a failed write (reported on standard output) or, for groups and cohesive surfaces,
/// entities that cannot be named because no geometry-level look-up is installed.
int mpWrite(FILE *fp, int ascii, mpHandle *record);
int csWrite(FILE *fp, int ascii, csHandle *record);
int groupWrite(FILE *fp, int ascii, groupHandle *record);
int cohsurfWrite(FILE *fp, int ascii, cohsurfHandle *record);
int mshWrite(FILE *fp, int ascii, mshMesh3dHandle record);
/// Record readers: a new record into *record on success (1); 0, with nothing allocated, when
/// the creator line is missing, longer than 80 characters or does not begin with "%+", a
/// count or index is out of range, or the file is short. Group and cohesive-surface ids turn
/// into geometry-level entities (null for an id that none has).
int mpRead(FILE *fp, int ascii, mpHandle **record);
int csRead(FILE *fp, int ascii, csHandle **record);
int groupRead(FILE *fp, int ascii, groupHandle **record);
int cohsurfRead(FILE *fp, int ascii, cohsurfHandle **record);
int mshRead(FILE *fp, int ascii, mshMesh3dHandle *record);

/// Material entry of file version 2.1.
struct gasMatProps_v2_1 {
  gasString32 name;
  int mat_type;
  float E11, E22, E33, G12, G23, G31, v12, v23, v13, sigma_eff;
  int harden_num;
  float kIc1, kIc2, CTOAc1, CTOAc2, CTOAc1_Init, CTOAc2_Init, density, alpha11, ref_temp;
  int ref_mat;
};

/// Material entry of file version 2.2.
struct gasMatProps_v2_2 {
  gasString32 name;
  int mat_type;
  float E11, E22, E33, G12, G23, G31, v12, v23, v13, sigma_eff;
  int harden_num;
  float kIc1, kIc2, CTOAc1, CTOAc2, CTOAc1_Init, CTOAc2_Init, density, alpha11;
  float alpha22, alpha33, therm_cond11, therm_cond22, therm_cond33, spec_heat, enthalpy;
  float ref_temp;
  int ref_mat;
};

/// Coordinate-system entry of file version 2.2.
struct gasCoordSys_v2_2 {
  gasString32 name;
  int type;
  float origin[3];
  float local[6];
};

/// A new property record from an old entry: 2.1 takes alpha11 for alpha22 and alpha33, zero
/// thermal values, ref_temp 70 and ref_mat and cs_num 0; 2.2 copies up to ref_mat, cs_num 0.
void mp1Update(gasMatProps_v2_1 *old, mpHandle **record);
void mp2Update(gasMatProps_v2_2 *old, mpHandle **record);
/// A new record from an old entry: type, origin and local copied, rot and vec_rot 0.
void csUpdate(gasCoordSys_v2_2 *old, csHandle **record);

/// The crack classes by crack type (0 shell to 4 symmetric), whose factory "read" makes the
/// crack objects of a model file; installed by the program at start-up. Without them a file
/// with cracks cannot be read.
void gas_SetCrkClasses(const OdcClass classes[5]);

#endif
