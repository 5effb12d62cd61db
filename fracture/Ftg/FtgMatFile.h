#ifndef FTGMATFILE_H
#define FTGMATFILE_H

// The user material file of the material browser: 14 lines "name: value", one for each FNK
// constant in record order, values in the tool's current units. The reader takes the lines by
// position, not by name.

#include <cstdio>

#include "Ftg/FtgLife.h"

/// The 14 FNK constants as floats, in record order (uts ... S_ratio): what the user edits.
struct FtgFNKUserMatRec {
  float v[14];
};
typedef FtgFNKUserMatRec *FtgFNKUserMat;

/// Names of the 14 lines ("uts" ... "S_ratio").
extern const char *const ftg_user_mat_names[14];

/// Writes the 14 lines "%s: %g\n"; 1 when every line was written.
int ftg_user_mat_write(std::FILE *fp, const float values[14]);
/// The value of one line: after the first colon within its first ten characters (blanks and
/// tabs skipped), else from its eleventh character; only its first 78 characters count.
/// 1 with *value, 0 when no number stands there.
int ftg_user_mat_line_value(const char *line, float *value);
/// Reads up to 14 lines in order; a line holding a number sets its entry and its got[] flag,
/// any other line or a missing one leaves both. Answers the number of lines read.
int ftg_user_mat_read(std::FILE *fp, float values[14], int got[14]);
/// Copies the constants of a record into floats and back.
void ftg_user_mat_from_props(const FtgFNKPropsRec *props, float values[14]);
void ftg_user_mat_to_props(const float values[14], FtgFNKPropsRec *props);

#endif
