#ifndef ATT_MM_H
#define ATT_MM_H

// Reference-counted attribute blocks and their section of the model file.

#include "Att/AttIo.h"

#include <cstdio>

/// Attribute blocks: reference-counted records with a private header in front of the data the
/// callers hold, kept in one ring (newest first), numbered by marks for the model file and
/// written and read there as one section. An address that is not a block's aborts the process
/// ("Invalid attribute address"), null included, except where a function says otherwise.
///
/// Sizes. A block's size is its data size in memory. The section stores, for each block, the
/// size of its binary image (AttIo.h), which is what a 32-bit build stored: data size and
/// image differ wherever the record holds longs or pointers. The registered size routine
/// answers the current in-memory data size of a type; the descriptor routine the descriptor of
/// a block of a type and in-memory size (required for every block that has data, in both
/// forms). Reading a block whose stored image is shorter than the current layout's (an older
/// record) reads the items that lie inside it and leaves the rest zero; a stored image longer
/// than the layout knows is carried as trailing values only when the descriptor of the larger
/// size describes them (a block of generic floats), else the read fails.

/// Routines of the attribute layer; each registration replaces the previous routine.
typedef void (*AttInRtn)(int type, char *data, int flag); ///< flag 1 written, 0 read
typedef void (*AttOutRtn)(int type, char *data);
typedef int (*AttBSizeRtn)(int type);
typedef void (*AttDescRtn)(int type, int size, const AttItemDesc **desc);

/// A new block of size zero bytes with one holder, the newest of the ring; null for size 0.
char *att_alloc(int type, int size);
/// One more holder.
void att_inc_ref(char *address);
/// One holder less; the last one frees the block.
void att_free(char *address);
/// The block's type through *type; returns 1.
int att_query_type(char *address, int *type);
/// The block's data size in memory.
int att_query_size(char *address);
/// Frees every block without calling any routine or looking at the holders; the ring and the
/// mark table become empty.
void att_mm_delete(void);

/// Numbers the blocks 1 to n in ring order from the newest and rebuilds the mark table.
void att_mark(void);
/// The block's mark; 0 for a null address.
int att_get_mark(char *address);
/// The block of a mark in the mark table (built in ring order when there is none); null for
/// mark 0 and for a mark outside the table.
char *att_get_address(int mark);

void att_register_io(AttInRtn uin_rtn, AttOutRtn uout_rtn);
void att_register_bsize(AttBSizeRtn ubsize_rtn);
void att_register_desc(AttDescRtn udesc_rtn);

/// Writes every block, binary or ASCII, after att_mark; 1 on success, 0 after the first failed
/// write (reported on standard output; the block being written has its pointers restored).
int att_write(FILE *fp, int ascii);
/// Discards every block and reads the section; the blocks keep their file order in the ring,
/// so the next att_mark gives each its stored mark again. 1 on success; 0 on a short or bad
/// file (reported on standard output), and then the store is left empty.
int att_read(FILE *fp, int ascii);

#endif
