#ifndef RED_FILE_H
#define RED_FILE_H

// The topology section of the model file and the report of pool usage. Every used descriptor
// is one record of 32-bit integers (little-endian in the binary form, decimal text in the
// ASCII form): its id, the ids of what it points to, its enumerated fields and the mark of its
// attribute block.

#include "Red/red_defs.h"

#include <cstdio>

/// Writes the section at the stream's position; the attribute blocks must have been marked
/// (att_mark) first. 1 on success, 0 after the first failed write (reported on standard
/// output).
int red_mem_write(FILE *fp, int ascii);
/// Discards all topology and reads the section back; the first model read becomes current.
/// Every count, id, link and enumerated value is checked against the section's header, each
/// kind field takes only the kinds it may name, and the links must make the kernel's
/// structure (rings that close, mates, owners and partners that point back, nothing in use
/// that no model reaches): a short or damaged section gives 0 (reported on standard output,
/// naming the record where one is at fault) and leaves the pools empty.
/// Attribute fields hold marks until red_set_atts.
int red_mem_read(FILE *fp, int ascii);
/// Turns the stored marks of every descriptor into the addresses of the attribute blocks read
/// since; 0 when a mark names no block or a block of another kind (those fields become null).
int red_set_atts(void);
/// Prints the pool report on standard output.
void red_mem_rpt(void);
/// Number of descriptors in use in a pool.
int red_cnt_used(Desc_type kind);

#endif
