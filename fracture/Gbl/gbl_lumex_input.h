#ifndef GBL_LUMEX_INPUT_H
#define GBL_LUMEX_INPUT_H

// The lumex input file: one sectioned text file that holds a whole load-case propagation job
// (the ANSYS model files and job name, load cases, fracture data, residual stresses, initial
// cracks, propagation controls, ANSYS settings, facets), read into one record.

#include "CrkObj/crk_lib.h"
#include "Dgb/dgb_params.h"
#include "Gbl/gbl_auto_loadcase.h"
#include "Trn/Trn.h"

#include <cstdio>
#include <string>
#include <vector>

/// Longest line of the file, line break not counted.
constexpr int kGblLumexLineMax = 254;

struct GblLumexInput {
  GblLumexInput() = default;
  GblLumexInput(const GblLumexInput &) = delete;
  GblLumexInput &operator=(const GblLumexInput &) = delete;
  ~GblLumexInput();

  std::string global_model, local_model, job;
  std::vector<std::string> components;
  /// The load cases; their forces point into force_store.
  std::vector<LoadCaseData> load_cases;
  std::vector<std::vector<NodeForceData>> force_store;
  FractureData frac;
  std::vector<float> resid_depth, resid_stress;
  std::vector<ArbCrackInfo> cracks;
  /// The propagation record (its tables point into ext_values and elem_values).
  bool has_prop = false;
  DgbAutoProp prop{};
  std::vector<float> ext_values;
  std::vector<int> elem_values;
  int mint = 1; ///< the interaction-integral flag of the run
  /// The ANSYS record (its texts point into the strings below).
  bool has_ansys = false;
  DgbRunFEM ansys{};
  std::string executable, license, model;
  std::vector<std::string> delete_exts;
  bool set_executable = false, set_license = false, set_shape_check = false, set_out_mat = false,
       set_out_cs = false, set_file_option = false, set_delete = false;
  std::vector<FacetInfo> facets;
  int front_region_last = 1; ///< of the crack read last (1 without cracks)
  float front_radius_last = 0;
  std::string echo; ///< what the description section printed
};

/// Reads the file into *in. 1 when it was read to ":END"; 0 after a message by the echo rule
/// (the section and key, or the line number) for a stop of a section (no case depths, an
/// invalid crack size, too many rotations, an invalid facet surface type, a count out of
/// bounds), a line longer than kGblLumexLineMax characters, a line the word splitter refuses, or
/// a file that ends before ":END".
int gbl_lumex_read(FILE *fp, GblLumexInput *in);
/// The keys a run needs that the file may leave unset: the propagation and ANSYS sections and
/// the ANSYS fields without a default. 1 when all are there, else 0 after naming the first
/// missing one (":ANSYS_SETTING - Executable: NOT GIVEN").
int gbl_lumex_check(const GblLumexInput &in);

#endif
