#ifndef RED_SUBDIV_H
#define RED_SUBDIV_H

// Subdivision of subregion edges: the chains of subdivision and mesh edges under a subregion
// edge, whose inner vertices are the nodes the surface mesher places along it. The chains are
// cut and joined only with the generic split and merge of one level. The operations select the
// levels they work on and leave the subregion level current (red_sdv_gen and red_sqz_gen leave
// the level of their last edit).

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_hedit.h"

/// The split fractions of a graded subdivision into n_seg segments whose first (at the start
/// vertex) is ratio times as long as the last: ratio_uv[i] is the fraction of the still uncut
/// rest at which cut i lies. Writes n_seg - 1 entries; nothing for n_seg <= 1. tquad is 0.
void red_chk_sdvratios(int n_seg, int tquad, float ratio, float *ratio_uv);
/// Cuts the SRG edge at the curve parameters par[0 .. n_seg - 2] (increasing, between par0.u at
/// the start vertex and par1.u at the far one) through the points coords; v_list gets the new
/// SDV vertices in order from the start vertex. Records n_seg, ratio 1.0 and minsubdv 0.
int red_sdv_se_at_parcoords(Edge *e,
                            int n_seg,
                            GeoPointPar *par,
                            GeoSurfPar par0,
                            GeoSurfPar par1,
                            GeoPoint *coords,
                            Vertex **v_list);
/// Subdivides every SRG edge that still carries its minimum subdivision into n_seg segments
/// graded by *ratio (minsubdv 0); with rflag 0, edges of faces whose geometry face is retained
/// are left alone.
void red_sdv_all(int n_seg, float *ratio, int rflag);
/// Gives every SRG edge its minimum subdivision with ratio 1.0 and minsubdv 1.
void red_sdv_reset(void);
/// Deletes the surface mesh of the SDV faces around the SRG edge and merges its subdivision
/// back into one SDV and one MSH edge; 1 on success.
int red_sqz_hse(Edge *e_srg);
/// Inserts num_verts vertices at vert_coords into the unsubdivided chain under the SRG edge,
/// cut i at fraction ratio_uv[i] of the rest from the start vertex; v_lst gets the SDV vertices.
int red_sdv_gen(
    Edge *e, int num_verts, GeoPoint *vert_coords, float *ratio_uv, int minsubdv, Vertex **v_lst);
/// Merges the SDV and MSH pieces under the SRG edge back into one piece each; 1 on success.
int red_sqz_gen(Edge *e);

#endif
