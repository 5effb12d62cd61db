#ifndef TRN_INT_H
#define TRN_INT_H

// Shared by the files of the translators only.

#include <cstdio>
#include <string>

#include "Utl/utl_outfile.h"

/// Longest text line of the translators' input files, newline not counted.
constexpr int TRN_LINE_MAX = 255;

/// Reads the next line into buf (TRN_LINE_MAX + 1 bytes) without its line end ("\n" or
/// "\r\n"). 0 at the end of the file. A longer line is cut to TRN_LINE_MAX characters, the
/// rest is consumed and *too_long is set (else cleared).
int trn_read_line(FILE *fp, char *buf, int *too_long);

/// An output file written under a temporary name in its own directory and renamed over the
/// final name only when complete.
struct TrnOutFile {
  FILE *fp = nullptr;
  UtlOutFile file{};
};

/// Opens the temporary of name; 0 (nothing made) when it cannot be created.
int trn_out_open(const char *name, TrnOutFile *out);
/// Flushes, closes and renames the temporary over the final name; 0 (temporary removed) when
/// a write, the close or the rename failed.
int trn_out_commit(TrnOutFile *out);
/// Closes and removes the temporary; nothing happens when none is open.
void trn_out_abort(TrnOutFile *out);

/// Set of (element number, kind) pairs of one neutral file, bucket = number mod 200.
struct HashElem {
  int elid;
  int type;
  HashElem *next;
};

struct HashElemTableRec {
  int cur_num;
  HashElem *table[200];
};
typedef HashElemTableRec *HashElemTable;

/// An empty table (C allocator); null when memory runs out. Freed with HashElemFree.
HashElemTable NewHashElemTable(void);
/// Adds (elid, type) unless held and answers the count; -1 when memory runs out.
int HashElemInsert(HashElemTable tab, int elid, int type);
/// The table's count when (elid, type) is held, else -1.
int HashElemRetrieve(HashElemTable tab, int elid, int type);
/// Frees the records and the table; null does nothing.
void HashElemFree(HashElemTable tab);

#endif
