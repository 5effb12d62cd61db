// The two result files of a run: the solution file (displacements and tractions at every node
// of every active element) and the nodal stress file (the stress tensor at every element
// node), in the fixed-column layouts the fracture program reads; and the reading of a solution
// file back into the model.
//
// Number fields are those of the Fortran E edit descriptor: "0.ddddddd E+xx" style, a leading
// zero before the point and a signed two-digit exponent.
#pragma once

#include <cstdio>

/// value in width columns with digits after the point: " 0.1000000E+01" for (1.0, 14, 7).
/// out needs width + 1 bytes. Exponents beyond two digits drop the 'E' (0.1000000-100).
void cd_format_e(double value, int width, int digits, char *out);
/// One vector line: " 0 0 0" for the zero vector, else each component below 1e-15 in
/// magnitude is zeroed (in v too) and written in the 14-column form. 0 when writing fails.
int v3_write(FILE *file, double v[3]);

/// The writers and the reader proper on an open file; 0 when a write fails.
int cd_dump_solution(FILE *file);
int cd_dump_nodal_stress(FILE *file);
/// Reads UES/PES records to the end of the file; a record with another keyword is reported
/// and skipped; a malformed header or vector line is reported and ends the reading (0).
int cd_read_solution(FILE *file);

/// A result file being written. The records go to a temporary file in the target's directory
/// (the directory of the file a symbolic link names), which replaces the target only once its
/// last byte, its flush and its close have succeeded: a failed write leaves the previous file
/// as it was. A target that exists but is no regular file (a device) is written in place.
struct CdResultFile {
  char target[4096];
  char temp[4200];
  FILE *file;
  bool in_place;
};

/// Opens the temporary for name; on failure prints open_message and the name and gives 0.
int cd_result_open(CdResultFile *r, const char *name, const char *open_message);
/// Flushes, syncs and closes; written says whether the records went out. On any failure the
/// temporary is removed, write_message and the name are printed and the result is 0.
int cd_result_close(CdResultFile *r, bool written, const char *write_message);
/// Renames the closed temporary over the target; 0 (temporary removed, message) on failure.
int cd_result_commit(CdResultFile *r, const char *write_message);
/// Removes the temporary of a file that was opened or closed but is not to be kept.
void cd_result_discard(CdResultFile *r);

/// Writes the named file in full and then replaces the previous one; on failure to create or
/// to write (an error counted while writing among them), the message and the name are
/// printed, the previous file is kept and the result is 0.
int cd_dump_solution_wrapper(const char *name, int length);
int cd_dump_nodal_stress_wrapper(const char *name, int length);
/// The solution file and, when stress_name is not null, the stress file, as one: both are
/// written in full before either replaces its predecessor, so a failure of either keeps both
/// previous files. 0 on failure, with the failing file's message.
int cd_dump_results(const char *solution_name, const char *stress_name);
/// Reads the named solution file into the model; 0 (with a message) when it cannot be opened
/// or is malformed.
int read_dts(const char *name);

/// The solution and stress records of linear elements only (corner nodes).
int cd_dump_linear_solution(FILE *file);
int cd_dump_linear_nodal_stress(FILE *file);
/// Every collocation point: element, point, node, type, region and x, y, z.
int cd_dump_collocation_pts(FILE *file);

/// At given points: a line per point with its index (6 columns), x, y, z and the stress
/// s11 s22 s33 s12 s13 s23 (14-column E form, 6 digits); 0 when a write fails.
int cd_dump_stresses(FILE *file, int count, const double (*points)[3], const double (*sigma)[9]);
/// The same with the stresses evaluated inside region (model/cd_points.h); 0 also when the
/// region cannot be chosen.
int cd_dump_stress_at_points(FILE *file, int count, const double (*points)[3], int region);
/// Index, x, y, z and the displacement inside region (7 digits) per point.
int cd_dump_disp_at_points(FILE *file, int count, const double (*points)[3], int region);
