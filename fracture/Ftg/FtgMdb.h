#ifndef FTGMDB_H
#define FTGMDB_H

// The built-in fatigue material database: navigation level by level (the current choice list is
// the string list of FtgStrList.h), positioning on a material code, and loading a material's
// constants. The navigation state is made by the first FtgMdbMatInit and kept for the run.

#include "Ftg/FtgLife.h"

struct MdbDataRec_ {
  const char *const *db; ///< the table in use
  int db_pts[5];         ///< marker line of the list shown at each depth, 0 until found
  int cur_level;         ///< 0 to 4
  int num_codes;         ///< entries of the current list after its first string
  char codes[30][12];
  char labels[30][120];
  char level_codes[5][12];
  char level_labels[5][120];
};
typedef MdbDataRec_ *MdbData;

/// Metric table for unit codes 2 and 3, else US; resets to depth 0 and lists the classes.
int FtgMdbMatInit(int units);
/// Option 0 goes back one depth, option k >= 1 takes entry k; *level gets the new depth.
/// 1 with mat_code (11 chars) when a material was reached, 0 when a list was built, -1 when a
/// level is missing or the option lies outside the list (then nothing changes).
int FtgMdbProcessSelection(int option, int *level, char *mat_code);
/// Lists the entries of level `level` + 1 whose codes begin with prefix; results as above.
int FtgMdbShowOptions(int level, const char *prefix, char *mat_code);
/// Positions the state on code: 1 when found to depth 4, 0 otherwise (state changed so far).
int FtgSetMaterial(const char *code);
/// The text chosen at depth 0 to 4 ("" outside, or before any init).
const char *FtgMatText(int depth);
/// Loads the constants of code into props and its mat_code; only C = -1 when not held.
void FtgMdbGetMatProps(const char *code, FtgFNKMatProps props);
/// 1 when the current table holds a material of that code; the navigation is not touched.
int FtgMdbHasMaterial(const char *code);
/// Copies the comma-separated value at pos into value (at most 39 chars); answers the position
/// after its comma, or null when the line ended.
const char *GetMatVal(const char *pos, char *value);

#endif
