#ifndef DGB_SERVICES_H
#define DGB_SERVICES_H

// What the dialogs call in the program around them: the selectors and update functions of the
// simulation commands and the modal file box of the interaction kernel. The program defines
// them; the dialogs only call them.

/// Modal lists of the condition sets and the coordinate systems: store and return the chosen
/// entry's key, -1 when the list was left without a choice.
int gbl_sim_select_BCSet(int *item);
int gbl_sim_CSSelectEntry(int *item);
/// Modal list of the result meshes: stores and returns the chosen 1-based position, 0 when the
/// list was left without a choice.
int gbl_sim_MRPSelectEntry(int *item);

/// A new NULL-terminated array of 32-byte copies of the names of every condition of the kind,
/// in table order, with its count; the caller frees each name and the array (utl_free).
void GetBCModelList(char ***list, int *count);
void GetBCFaceList(char ***list, int *count);
void GetBCEdgeList(char ***list, int *count);
void GetBCVertList(char ***list, int *count);

/// Show the n-th (1-based) condition of the kind: its carriers highlighted and its view dialog,
/// or the kind's "not attached" message; n 0 does nothing.
void gbl_sim_BCShowModel(int n);
void gbl_sim_BCShowFace(int n);
void gbl_sim_BCShowEdge(int n);
void gbl_sim_BCShowVert(int n);

/// Modal choice of an input file, filtered by the comma-separated extensions (NULL: every
/// file): the name in a static buffer valid until the next file box, or NULL.
char *BlockingFileBox(const char *extensions);
/// Modal choice of an output file, filtered by the extension and preset to defname (may be
/// NULL): the name in the same buffer, or NULL.
char *BlockingFileBoxOutput(const char *extension, const char *defname);

/// The crack page's new-front services for the curve fit: fit the front being shown with the
/// options and highlight the new and fitted points; write the fitted points to a ".fit" file
/// (1, or 0 when it could not be written).
struct DgbPoly;
void gbl_prg_crk_front_helper(DgbPoly *options);
int gbl_save_crk_front_helper(DgbPoly *options);

#endif
