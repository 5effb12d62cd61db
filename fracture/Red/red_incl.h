#ifndef RED_INCL_H
#define RED_INCL_H

// Inclusion tests of points in loops, faces, regions and shells, and the relinking of a face's
// loops and a region's shells after a split. Loop and face tests work on a map point's (u, v)
// in the face's parameter plane; region and shell tests cast rays in model space through the
// face geometry operations. Only the relinking operations change the model.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// Crossings of the ray from (u, v) towards decreasing u with the loop's edge uses (the sum,
/// not its parity); 0 for a vertex loop or a null loop.
int red_i_linclsn(Map_pnt *coords, Loop *l);
/// 1 when the crossings over every edge loop of the face add up to an odd number; no tolerance.
int red_i_finclsn(Map_pnt *coords, Face *f);
/// Nonzero when (u, v) lies within (mu_tol, mv_tol) of an edge use of the face: *eu is that
/// use and (u, v) has moved onto it. 0, *eu untouched, otherwise.
int red_i_proxfbdry(Map_pnt *coords, Face *f, Edgeuse **eu);
/// 1 when two of 27 rays from pt cross the region's shells an odd number of times before four
/// cross them an even, nonzero number of times; else 0.
int red_i_rinclsn(const GeoPoint *pt, Region *r);
/// Faces of the shell that the ray meets (line parameter <= 0), after dropping crack pairs,
/// repeats of a face, and faces whose common edge (or corner) with an earlier one the ray
/// passes through; 0 for a shell without face uses. Faces without geometry are not counted.
int red_i_sinclsn(const GeoLine *line, Shell *s);
/// Nulls each listed main- or other-side crack face whose crack mate is listed too, and the
/// mate. Always 1.
int red_sup_SetCrkFacesNull(int n_faces, Face **f_list);
/// Nulls every listed entry other than pos that shares an edge with face. Always 1.
int red_sup_SetAdjFacesNull(int pos, Face *face, int n_faces, Face **f_list);
/// 1 when the two faces share an edge (a face shares its edges with itself).
int red_sup_IsFaceAdj(Face *face, Face *adj_face);
/// 1 when the loop runs clockwise in the face's parameter plane by more than 1e-8 of the
/// face's parameter box area; 0 for a vertex loop or a degenerate loop.
int red_i_cwloop(Loop *l, Face *f);
/// After newl has cut newf from const_face (now bounded by const_loop): moves to newf each other
/// loop of const_face that lies inside newl by the parity rule of newl's orientation.
void red_chglkloops(Face *const_face, Face *newf, Loop *const_loop, Loop *newl);
/// red_chglkloops on const_face, moving the loop at the same position of constf_mate to
/// newf_mate whenever a loop of const_face moves.
void red_chgcrklkloops(
    Face *const_face, Face *newf, Loop *const_loop, Loop *newl, Face *constf_mate, Face *newf_mate);
/// 1 when the shell's face uses face into the volume it encloses, judged against r's stored
/// box; 0 for a shell without face uses or with a face without geometry.
int red_i_revshell(Shell *s, Region *r);
/// After news has cut newr from const_region (now bounded by const_shell): moves to newr each
/// other face shell of const_region that lies on news' side by the ray parity rule.
void red_chglkshells(Region *const_region, Region *newr, Shell *const_shell, Shell *news);

#endif
