#ifndef ZR_TRN_ANSYS_H
#define ZR_TRN_ANSYS_H

// What the ANSYS archive reader of the modeler shares with its tests: the base name of the
// input, from which the translation's further files are named.

#include <string>

namespace zr_trn::ansys {

/// The path split at every "."; the first piece kept and every further piece except one that
/// is exactly "cdb" appended again after a ".": part.cdb gives part, run.b.cdb run.b.
std::string base_name(const char *fcdb);

} // namespace zr_trn::ansys

#endif
