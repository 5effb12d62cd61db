#ifndef GBL_MAIN_H
#define GBL_MAIN_H

// The main page: the menu that leads to the editing pages. Its build-up marks it active, its
// predicate allows the editing pages only with a model loaded, and its tear-down checks the
// topology of the upper three levels and records dangling edges and faces in the program state.

/// The page of ActivePage that the main page is.
constexpr int kGblMainPage = 1;

/// Makes the main page the active page when a model is loaded (nothing when it is already).
void gbl_bldup_mainpage(void);
/// 1 when a model is loaded, else 0.
int gbl_avail_mainpage(void);
/// Face checks of the geometry, subdomain and subregion levels, then region checks of the
/// geometry and subdomain levels, each series stopping at its first failure: the failing
/// level's dangling-edge or dangling-face flag is set (the passing levels' cleared) and
/// "NOT_HOMOGFACES" or "NOT_HOMOGREGNS" raised, the latter not for a shell model. 1 when every
/// check passed or nothing is loaded, else 0.
int gbl_trdwn_mainpage(void);
/// 1 when analysis results are available.
int gbl_avail_visualize(void);

#endif
