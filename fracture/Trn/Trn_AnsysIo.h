#ifndef TRN_ANSYSIO_H
#define TRN_ANSYSIO_H

// ANSYS files of an outside finite-element run: the input deck written from the neutral FE
// file, and the result listings turned into the FE results file.

#include <cstdio>

/// Releases the previous deck model, reads fem_fname (fem_flag 1) and then sfem_fname on top
/// of it (sfem_flag 1), and writes the deck cdb_fname (cdb_flag 1), replacing it only when
/// complete. 1 on success; 0 with a message when a file cannot be read or made or is damaged.
int ans_convert_fem_cdb(int fem_flag,
                        const char *fem_fname,
                        int sfem_flag,
                        const char *sfem_fname,
                        int cdb_flag,
                        const char *cdb_fname,
                        int out_mat,
                        int out_cs);
/// Reads one neutral FE file into the deck model, after what it holds; 0 with a message on a
/// damaged file (the model then holds what was read before the fault).
int ansys_convert_fem_cdb(FILE *fp);
/// Writes the deck of the deck model to ansys_output (fname is used in messages only);
/// out_mat / out_cs >= 0 ask for material cards / coordinate systems. 0 with a message when
/// the model refers to a node or element it does not hold.
int ansys_write_file(FILE *ansys_output, const char *fname, int out_mat, int out_cs);

/// Scans the listings whose flags are 1 and writes ffr_fname (ffr_flag is not consulted),
/// replacing it only when complete. 0 with a message when no displacement was found (no file
/// is written) or the results file cannot be made.
int ans_convert_results(int dsp_flag,
                        const char *dsp_fname,
                        int tmp_flag,
                        const char *tmp_fname,
                        int str_flag,
                        const char *str_fname,
                        int ffr_flag,
                        const char *ffr_fname);
/// Scan one listing: *n is the largest node number met, or the number of data lines when
/// that is smaller (0 when no block was found); *values and *ids (program-wide allocator,
/// *n + 1 entries, ids -1 where unfilled) belong to the caller. 1 always.
int read_ansys_disp(FILE *fd, int *n, double **values, int **ids);
int read_ansys_temp(FILE *fd, int *n, double **values, int **ids);
int read_ansys_stress(FILE *fd, int *n, double **values, int **ids);
/// Writes the D, then T, then S lines of entries 0 .. num - 1 whose node id is not -1. 1, or 0
/// when a write fails.
int write_fem_results(FILE *fem_output,
                      int num_disp,
                      const double *dsp,
                      const int *dsp_nodes,
                      int num_temp,
                      const double *tmp,
                      const int *tmp_nodes,
                      int num_stress,
                      const double *str,
                      const int *str_nodes);

#endif
