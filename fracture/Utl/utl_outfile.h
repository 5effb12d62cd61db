#ifndef UTL_OUTFILE_H
#define UTL_OUTFILE_H

// An output file written under a temporary name in the target's directory and renamed over the
// target only when complete, so that a failed write never leaves a cut file in its place.
#include <cstdio>

struct UtlOutFile {
  FILE *fp;       ///< the stream to write, NULL while none is open
  char tmp[4096]; ///< the temporary's name
  char name[4096];
};

/// Creates the temporary of name (an existing target's permissions carried over); 0, with
/// nothing made, when it cannot be created or the name is empty or too long.
int utl_out_open(const char *name, UtlOutFile *out);
/// Flushes, syncs, closes and renames the temporary over the target; 0 (temporary removed,
/// target untouched) when a write, the close or the rename failed.
int utl_out_commit(UtlOutFile *out);
/// Closes and removes the temporary; nothing happens when none is open.
void utl_out_abort(UtlOutFile *out);

#endif
