#ifndef RED_DEFCRK_H
#define RED_DEFCRK_H

// Crack codes set directly instead of derived from a tear: the crack-definition commands'
// category and side of one entity on all five levels, the one-sided cracks lying in a plane of
// symmetry of the model, and the through-cracks torn along a chain of edges of a shell model.

#include "Odcp/odc_defs.h"
#include "Red/red_defs.h"

// ---- Crack codes defined entity by entity ----
// category and side -1 leave that byte as it was. The crack mate, when there is one, gets the
// same category and the mirrored side (sMain <-> sOther; sNot and sSymm unchanged); nothing
// else of it is changed. Each clears the entity's refinement first and leaves GEO current; 1.

/// A GEO face and its images: the SDM area under it removed first; a face left with code zero
/// loses its crack-surface flag.
int red_def_crkface(Face *ft, int category, int side);
/// A GEO edge and its images: the refinement below it removed first and its subregion copy
/// subdivided again afterwards.
int red_def_crkedge(Edge *et, int category, int side);
/// A GEO vertex and its images.
int red_def_crkvert(Vertex *vt, int category, int side);
/// Codes face (of the current level; level 0 for GEO .. 4 for MSH) as a symmetric crack
/// face (code 1), and its edges and vertices that are on no crack yet as symmetric crack
/// surface (code 1). On GEO the face and those edges also get crk's number, and the face's
/// geometry its crack-surface flag. The current model is not changed.
void red_SetSymCrackCodes(Face *face, int level, OdcObject crk);

// ---- Cracks in a plane of symmetry ----
// The GEO edges are checked to form one chain before anything is changed; then the
// refinement below them is removed, the chain is coded on every level, tagged with crk on GEO,
// and its subregion copies get their least subdivision. 0 at the first failure (what was
// coded before it stays).

/// An open chain made crk's crack-mouth line: edges eOpenBdry, ends vMixedBdry, inner
/// vertices vOpenBdry (side byte 0). A closed chain is refused (LOOP_CRKEDGE_CHAIN).
int red_set_symmcrkedge(OdcObject crk, int n_crke, Edge **edges);
/// An open or closed chain made crk's front: edges eFrntBdry, ends of an open chain
/// vMixedBdry, the other vertices vFrntBdry.
int red_set_symmcrkfront(OdcObject crk, int n_crke, Edge **edges);
/// The GEO faces, every face below each of them on the lower levels, and their uncoded edges
/// and vertices get the symmetric crack codes (red_SetSymCrackCodes). 1.
int red_set_symmcrkface(OdcObject crk, int n_crkf, Face **faces);

// ---- Through-cracks of shell models ----

/// Tears the chain of GEO edges (begin vertex v_begin, end vertex v_end) on all five levels
/// into eOpenBdry main/other pairs, the inner chain vertices into vOpenBdry pairs, and a chain
/// end that is a tip already or lies on a free boundary likewise; the other ends become tips
/// (*is_tip0, *is_tip1 1; else 0). faces: faces on one side of the chain, deciding which uses
/// go with the new edges. The main side of crk is then made one chain walked from a tip. 0
/// when a chain edge between more than two faces has none of them listed (before any tear),
/// or when a tear fails (what was torn before stays).
int red_ncl_shellcrk(OdcObject crk,
                     int n_edges,
                     Edge **edges,
                     int n_faces,
                     Face **faces,
                     Vertex *v_begin,
                     Vertex *v_end,
                     OdcBool *is_tip0,
                     OdcBool *is_tip1);

#endif
