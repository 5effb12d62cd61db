#ifndef MSH_MAPPED_H
#define MSH_MAPPED_H

// Boundary checks of the mapped face meshes: the segment counts of the sides between ordered
// corners of a one-loop SRG face, and whether they suit a map.

#include "Red/red_defs.h"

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
int msh_chk_bimapcoll(Face *f_srg,
                      Vertex **v_srg,
                      int *n_seg,
                      int *elem_type,
                      int *loft,
                      float *loft_ratio);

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

#endif
