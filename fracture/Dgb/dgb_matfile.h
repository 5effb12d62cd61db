#ifndef DGB_MATFILE_H
#define DGB_MATFILE_H

// The material file: one "Material:" block of one material, its properties as lists of values
// against temperature, for the four kinds of dgb_MP.h. Needs no display, so batch programs
// read and write it too.
#include <cstdio>

#include "Dgb/dgb_MP.h"

/// Kind word of a kind ("ISOLE", "ISOEP", "ORTHOLE", "ORTHOEP"); NULL outside 0..3.
const char *dgb_matfile_kind_word(int kind);

/// Writes the block of count rows (an array of the kind's property record) to fp. White space
/// in the name is written as '_' (the reader takes the name as one token) and *renamed says so;
/// a NULL or empty name is written as "unknown". 1 when every write succeeded, 0 for a bad
/// kind, a count outside 0..20 or a failed write.
int dgb_matfile_write(FILE *fp,
                      int kind,
                      int id,
                      const char *name,
                      int cs_num,
                      const void *rows,
                      int count,
                      int *renamed);

/// Reads one block into the rows (room for 20) of a table of the given kind: *id and name
/// (room for 32) from the header, each known list into its field of rows 1..n, cs_num from
/// "CS_NUM" (orthotropic kinds; may be NULL otherwise). *count becomes the longest known list
/// (at most 20), other fields keep their values; the rows are then sorted by temperature. 0
/// when the header could not be read (what was read of it is kept).
int dgb_matfile_read(FILE *fp, int kind, int *id, char *name, int *cs_num, void *rows, int *count);

/// Sorts count rows of the kind in place by ascending ref_temp (a stable bubble sort).
void dgb_matfile_sort(int kind, void *rows, int count);

#endif
