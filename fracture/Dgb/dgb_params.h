#ifndef DGB_PARAMS_H
#define DGB_PARAMS_H

// The run and crack-growth parameter files: what the run dialogs and the automatic propagation
// dialog export and import, and what the batch modes read as their solver, finite-element and
// crack-growth control files. Plain functions on open streams; no display is needed.
//
// Each file is a tag line and one "Key: value" line per field. Readers match every line's key
// (the trailing colon optional); a value runs to the end of its line, so a path may hold
// blanks. A key the file does not hold, a key the reader does not know, a value that does not
// convert and a count outside its bounds are reported by name and leave their fields as they
// were. Counts are checked before anything is allocated.

#include "Gbl/gbl_runtul.h"

#include <cstdio>

/// The finite-element program's run options. The three strings are owned by the record: made
/// with utl_malloc (or null) and replaced by the readers, which free what they replace.
struct DgbRunFEM {
  char *executable; ///< path of the finite-element program
  char *license;    ///< product license word
  char *model;      ///< the program's model file (".db" or ".cdb")
  int bits;
  int processors;
  int memory;  ///< total memory
  int db_mem;  ///< database memory
  int out_mat; ///< 1 materials written to the deck
  int out_cs;  ///< 1 coordinate systems written to the deck
  int solver;  ///< 0 PCG, 1 SPARSE, 2 FRONT
  float solver_tol;
  int solver_kuse;
  int connect;
  float merge_tol;
  int shape_check;
  int file_option;
};

/// The automatic crack propagation controls. The two arrays are owned by the record (utl_calloc
/// / utl_realloc) and hold at least n_max_values and n_elem_values entries.
struct DgbAutoProp {
  int num_steps;
  int cur_step;
  int tot_steps;
  int sif_opt;      ///< 0 points on geometry edges, 1 along mesh edges
  int num_geom_pts; ///< points along the front
  int plot;
  int plot_smooth;
  int dir_model;   ///< 0 maximum hoop stress, 1 energy release rate, 2 strain energy density, 3
                   ///< planar
  float power;     ///< exponent of the extension law
  int max_ext_opt; ///< 0 constant, 1 linear, 2 user defined
  int n_max_values;
  float *max_ext_values;
  float max_slope;
  int poly_type; ///< 0 single polynomial, 1 piece-wise
  int poly_order;
  int save_info;
  float transition; ///< mesh transition factor, 0 to 1
  int num_elem_opt; ///< 0 default, 1 constant, 2 linear, 3 user defined
  int n_elem_values;
  int *num_elems;
  float elem_slope;
  float min_extension;
  int vol_mesh;
  int surf_mesh_size;
  int edge_division;
  float surf_trans;
  float surf_bdry;
  float vol_mesh_trans;
  int end_sifs_option; ///< 0 retain, 1 ignore, 2 smooth
};

/// Most values a table of the crack-growth file may hold.
inline constexpr int DGB_MAX_TABLE_VALUES = 10000;

/// The tag and the six solver options in record order ("TUL_Parameters" file).
void dgb_write_tul_params(FILE *fp, const DgbRunTUL *run);
/// Reads a solver parameter file into run (its tul_file is not touched); 1 when every field was
/// found and read, 0 when something was reported.
int dgb_read_tul_params(FILE *fp, DgbRunTUL *run);

/// The tag and the eight values the dialog edits ("FEM_Parameters" file); with all 1 also the
/// six solver-control values that only the batch control file carries.
void dgb_write_fem_params(FILE *fp, const DgbRunFEM *fem, int all);
/// Reads a finite-element parameter file; the six solver-control lines are optional and keep
/// their fields when absent. 1 when every other field was found and read.
int dgb_read_fem_params(FILE *fp, DgbRunFEM *fem);

/// The tag, the fixed lines and one line per table value ("Crack_Growth_Model_Parameters").
void dgb_write_growth_params(FILE *fp, const DgbAutoProp *prop);
/// Reads a crack-growth parameter file. A table is replaced only when its count is within 0 to
/// DGB_MAX_TABLE_VALUES and the file holds exactly that many value lines. 1 when everything
/// was found and read.
int dgb_read_growth_params(FILE *fp, DgbAutoProp *prop);

#endif
