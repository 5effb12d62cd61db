#ifndef CRK_LIB_TMPL_H
#define CRK_LIB_TMPL_H

// The flaw library's operations on flaw templates that need no model types: placing a template,
// making it the current flaw, showing and inserting that flaw, and writing a placed template to
// a flaw description or front file. The flaw dialog, whose X headers clash with the model's
// types, uses these alone; everything else includes crk_lib.h, which includes this.

#include "CrkObj/crk_flawshape.h"

#include <string>
#include <vector>

/// Frees the control points and edges of the current flaw and sets both counts to 0.
void crk_lib_DiscardFlaw();
/// Makes the placed geometry of a template the current flaw.
void crk_lib_FillGlobalData(ArbCrackPointDesc desc);
/// Switches off and frees the flaw's display segment, when there is one; the data stay.
void crk_lib_ClearFlaw();
/// Shows the points of every control edge of the current flaw as highlighted markers.
void crk_lib_ShowFlaw();
/// Refreshes the crack display and the dangling-entity flags after an insertion.
int crk_lib_UpdateDisplay();

/// Rotates n points: without euler, by angle[k] degrees about axis[k] (0 x, 1 y, 2 z) for k =
/// 0, 1, 2 in turn, the first applied first; with euler, by Rz(angle 0) Rx(angle 1) Ry(angle 2).
void ArbRotatePoints(int axis[3], float angle[3], int n, ArbPoint *in, ArbPoint *out, int euler);
/// Adds the translation to every point; returns n.
int ArbTranslatePoints(float trans[3], int n, ArbPoint *pts);
/// Places a template: trans_ fields from the template fields by the rotations, then the
/// translation; the placed plane offset from control point 0.
void
ArbPlaceTemplate(ArbCrackPointDesc desc, int axis[3], float angle[3], int euler, float trans[3]);

/// Inserts the current flaw as a new three-dimensional crack; the result of its initiation.
int crk_lib_Nucleate();

// ---- Writing a placed template ----

/// The flaw description file of a placed template (its trans_ fields) under name; 1 when
/// written, 0 for a null or inconsistent template or a file that could not be written.
int crk_lib_WriteFlawFile(ArbCrackPointDesc desc, const char *name);
/// The front points of a placed template, one "x y z" line each, under crk_lib_FrontFileName
/// of name; 1 when written, else 0 as above.
int crk_lib_WriteFrontFile(ArbCrackPointDesc desc, const char *name);
/// The front chain of a placed template: the control edges on the front (location 0) that are
/// not straight, the first one's start point, then each one's interior points and end point.
/// Empty for a null or inconsistent template.
std::vector<ArbPoint> crk_lib_FrontChain(ArbCrackPointDesc desc);
/// name with ".frt" appended unless the text after its last '.' is exactly "frt".
std::string crk_lib_FrontFileName(const char *name);

/// Longest file name the flaw dialog's write popup takes (a front file's ".frt" included).
inline constexpr int kArbFileNameMax = 39;
/// The write popup's file: the flaw description file (all_data 1) or the front file (0) of a
/// template under name. "No data exists.  No file created." without a template with control
/// points and edges, a refusal for a name above kArbFileNameMax characters and "Cannot open
/// ouput file (name)" when it cannot be written, all by the echo rule; nothing for an empty
/// name. 1 when written.
int ArbWriteFlawData(ArbCrackPointDesc desc, int all_data, const char *name);

#endif
