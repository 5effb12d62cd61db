#ifndef GBL_BATCH_INT_H
#define GBL_BATCH_INT_H

// The pieces the batch modes share: the model-name rule of the command line and the material
// file reader. Used by the batch modes and their tests only.

#include <cstdio>
#include <string>
#include <vector>

/// A name split at its dots: the parts before the first one that is an extension of the mode,
/// joined again, and the last part looked at (the extension, or the last part when none is).
struct GblModelName {
  std::string base;
  std::string kind;
};
GblModelName gbl_batch_split_name(const std::string &name, const std::vector<std::string> &exts);
/// base with "_STEP_" and step appended when step is above 1 and no part of base after its
/// first underscore-separated one is "STEP".
std::string gbl_batch_step_base(const std::string &base, int step);

/// An isotropic linear elastic material as the material file gives it.
struct GblMaterialRecord {
  int number = 0;
  std::string name;
  std::string type;
  float temperature = 0, modulus = 0, poisson = 0, density = 0;
};
/// Reads the material file's header and property records ("TEMP", "EX", "NUXY", "DENS": the
/// first of their values; other records skipped with their values). 1 for an "ISOLE" material,
/// 0 after a message for another type or a header that cannot be read.
int gbl_parse_material(FILE *fp, GblMaterialRecord *mat);

#endif
