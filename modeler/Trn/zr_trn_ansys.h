#ifndef ZR_TRN_ANSYS_H
#define ZR_TRN_ANSYS_H

// What the ANSYS archive reader of the modeler shares with its tests: the base name of the
// input, from which the translation's further files are named, and the material files.

#include <cstdio>
#include <string>

namespace zr_trn::ansys {

/// The path split at every "."; the first piece kept and every further piece except one that
/// is exactly "cdb" appended again after a ".": part.cdb gives part, run.b.cdb run.b.
std::string base_name(const char *fcdb);

/// Reads the MPTEMP and MPDATA tables of the archive file fdi (from its start) and writes one
/// material file "<base>_mat_<k>" per material, k counting materials in the order of their
/// first MPDATA record, every property on the material's common list of temperatures. Answers
/// the number of files written; a table that does not fit its counts writes none (the reason
/// printed).
int write_materials(FILE *fdi, const std::string &base);

} // namespace zr_trn::ansys

#endif
