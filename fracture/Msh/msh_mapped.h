#ifndef MSH_MAPPED_H
#define MSH_MAPPED_H

// Mapped face meshes of one-loop SRG faces: the commands that resolve the corners of a picked
// face (given, or found automatically for the bilinear map), the checks that the segment
// counts of the sides between ordered corners suit a map, and the generators that write the
// structured mesh into the face's SDV twin. Mesh classes: 1 bilinear, 2 triangular, 3
// collapsed, 4 transition.

#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// Bilinear map of the picked face: with *corner_flag 0 the four corners are found (and
/// written to corners, *corner_flag set to 1), else the four given are used. The volume meshes
/// beside the face are cleared only once the corners and counts were accepted. 1, else 0
/// with the face unmeshed and the reason raised.
int msh_srg_bimap(Map_pnt *pt, int *corner_flag, int *elem_type, int *tri_opt, Vertex **corners);
/// Transition map (five-node elements on the fine side) of the picked four-sided face.
int msh_srg_transmap(Map_pnt *pt, int *corner_flag, int *n_nodes, Vertex **corners);
/// Triangular map of the picked three-sided face.
int msh_srg_trimap(Map_pnt *pt, int *corner_flag, int *elem_type, Vertex **corners);
/// Collapsed bilinear map of the picked three-sided face (apex between the two equal sides).
int
msh_srg_bimapcoll(Map_pnt *pt, int *corner_flag, int *elem_type, int *tri_opt, Vertex **corners);

/// Four corners of the one-loop face whose opposite sides have equal counts, the quadruple
/// whose angles are closest to right angles; 1 when found. *convex is 0 when a vertex angle
/// of the loop exceeds pi + 0.25.
int msh_autcorn_bimap(Face *f_srg, Vertex **corners, int *convex);
/// The vertex half the perimeter (n_tot / 2 segments) on from vertex i of the loop's counts
/// n_seg (nv entries): its index, or -1 when no vertex sits exactly there.
int msh_sdvhalfloop(int i, int nv, const int *n_seg, int n_tot);
/// Keeps in best (four vertex indices) the candidate or the best so far, whichever has the
/// smaller sum of squared differences of its angles from pi/2; 1 when no angle of the best
/// exceeds 2.967, else 0.
int msh_bimapcornopt(const int *candidate, int *best, const float *angles);
/// The angle at c between the loop's previous vertex p and next vertex q in (u, v), in [0, 2pi]:
/// the inner angle of a clockwise loop.
float msh_parang(const float *p, const float *c, const float *q);

/// Four sides from v_srg[0] with n_seg[0] = n_seg[2] and n_seg[1] = n_seg[3]: 1, else 0.
/// Lofting is never chosen (*loft = *loft_dir = 0, *loft_ratio = 0).
int msh_chk_bimap(Face *f_srg,
                  Vertex **v_srg,
                  int *n_seg,
                  int *elem_type,
                  int *loft,
                  int *loft_dir,
                  float *loft_ratio);
/// One pair of opposite sides equal, one side of the other pair twice its opposite: 1 with
/// *trans_dir the fine side; both pairs equal or neither is refused.
int msh_chk_transmap(Face *f_srg, Vertex **v_srg, int *n_seg, int *n_nodes, int *trans_dir);
/// Three sides of equal counts: 1, else 0.
int msh_chk_trimap(Face *f_srg, Vertex **v_srg, int *n_seg, int *elem_type);
/// Three sides, two of them equal: 1 with v_srg and n_seg rotated so that v_srg[0] is the apex
/// between the equal sides 0 and 2; else 0 and nothing reordered.
int msh_chk_bimapcoll(
    Face *f_srg, Vertex **v_srg, int *n_seg, int *elem_type, int *loft, float *loft_ratio);

/// Meshes the SDV face of f_srg by the bilinear map over the sides of n_seg from corner v_srg[0]
/// (lofted when loft is set). 1 with the mesh flag set; 0 when an element cannot be added, with
/// the face's partial mesh deleted and no flag.
int msh_sdv_bimap(Face *f_srg,
                  Vertex **v_srg,
                  int *n_seg,
                  int *loft,
                  int *loft_dir,
                  float *loft_ratio,
                  int *elem_type,
                  int *tri_opt);
/// From now on (on nonzero) msh_sdv_bimap keeps whole, as quadrilaterals, the cells of
/// a triangle map along the one side of the face that is all crack front (and no other
/// edge of it front); 0, the default, splits every cell.
void msh_set_whole_front_cells(int on);
/// Transition map: four-node elements over the coarse grid, those on the fine side trans_dir
/// with the side's mid node as second node. 1, or 0 as for msh_sdv_bimap.
int msh_sdv_transmap(Face *f_srg, Vertex **v_srg, int *n_seg, int *trans_dir);
/// Triangular map with n_seg segments per side. 1, or 0 as for msh_sdv_bimap.
int msh_sdv_trimap(Face *f_srg, Vertex **v_srg, int n_seg, int *elem_type);
/// Collapsed bilinear map from the apex v_srg[0]. 1, or 0 as for msh_sdv_bimap.
int msh_sdv_bimapcoll(Face *f_srg,
                      Vertex **v_srg,
                      int *n_seg,
                      int *loft,
                      float *loft_ratio,
                      int *elem_type,
                      int *tri_opt);
/// Element counts of the generators for the kind (3, 4, 6, 8): bilinear over q x r nodes,
/// triangular with m nodes a side, collapsed over q x r nodes.
int msh_bimap_elems(int kind, int q, int r);
int msh_trimap_elems(int kind, int m);
int msh_coll_elems(int kind, int q, int r);

/// Straightens the mesh of a crack-front face: a mesh vertex with four faces around it that
/// lies between a crack-front vertex and a template vertex of a crack surface edge moves to
/// their midpoint, with its crack mate.
void msh_smooth_blinear(Face *f_srg);

#endif
