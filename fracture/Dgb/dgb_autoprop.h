#ifndef DGB_AUTOPROP_H
#define DGB_AUTOPROP_H

// The automatic crack propagation dialog and its sub-dialogs. The main dialog edits a working
// copy of the caller's record: its sub-dialogs, Import and Export work on that copy, and the
// caller's record takes it on Accept only (without the six meshing values and tot_steps).
#include "Dgb/dgb_params.h"

/// The propagation options; the per-step maximum-extension table lives with the dialog.
struct DgbPropOpt {
  int dir_model;
  float power;
  int max_ext_opt;
  int n_values;
  float *max_ext_values;
  float max_slope;
  int poly_type;
  int poly_order;
  int save_info;
  float min_extension;
};

/// The remeshing options; the per-step element-count table lives with the dialog.
struct DgbRemeshOpt {
  float transition;
  int num_elem_opt;
  int n_values;
  int *num_elems;
  float elem_slope;
};

struct DgbConstantFloat {
  float constant;
};
struct DgbLinearFloat {
  float initial;
  float slope;
};
struct DgbConstantInt {
  int constant;
};
struct DgbLinearInt {
  int initial;
  float slope;
};

/// 1 Accept with the record updated (its arrays reallocated to their counts), 0 Cancel with
/// the record untouched.
int DgbBlockingAutoProp(DgbAutoProp *prop);
/// The propagation and remeshing options over the working copy of the running main dialog;
/// their choices of table kind open the table dialogs at once. 1 Accept, 0 Cancel.
int DgbBlockingPropOptions(DgbPropOpt *opt);
int DgbBlockingRemesh(DgbRemeshOpt *opt);
/// One constant, or an initial value and a slope: 1 Accept with the record read back, else 0.
int DgbBlockingConstantFloat(DgbConstantFloat *value);
int DgbBlockingLinearFloat(DgbLinearFloat *value);
int DgbBlockingConstantInt(DgbConstantInt *value);
int DgbBlockingLinearInt(DgbLinearInt *value);
/// A one-column table of *count values; on Accept the filled rows, closed up, replace count and
/// values (the utl array grows when needed) and 1 is returned; else 0 with both unchanged.
int DgbBlockingUserDefFloat(int *count, float **values);
int DgbBlockingUserDefInt(int *count, int **values);

#endif
