#ifndef RED_TEARHIER_H
#define RED_TEARHIER_H

// Tears carried down the levels: a GEO vertex, edge or face torn into a coincident pair on
// every level from GEO to MSH, each new entity with its level record, links, coordinates or
// geometry and (u, v). Use lists hold, per level, the uses that move (entry k of every level
// the copy of entry k on GEO); the caller owns them. Each answers 1 when its level and every
// level below succeeded; after success GEO is current. A failure part-way is not undone.

#include "Red/red_collect.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// Tears a GEO vertex so that its uses on the listed GEO edges go to a new vertex, on all
/// levels, then records the pair with the vertex's crack and sets that crack's codes.
int red_tr_gv(Vertex *vertex, Edge **edge_list, int n_edges);
/// Tears a GEO edge so that its uses in the collected faces go to a new edge, on all levels.
int red_tr_ge(Edge *edge, gblFaceCollection *face_col);
/// Tears a GEO face on all levels; 0 (refinement kept) for a face beside the outside region.
int red_tr_gf(Face *face);

/// The vertex tear from GEO (*newv the GEO copy) and from each level below, given the parent
/// level's vertex and its new copy.
int red_tear_gv(Vertex *vertex,
                int n_vu,
                Vertexuse **geo_vu,
                Vertexuse **sdm_vu,
                Vertexuse **srg_vu,
                Vertexuse **sdv_vu,
                Vertexuse **msh_vu,
                Vertex **newv);
int red_tear_hdv(Vertex *pv,
                 Vertex *pnewv,
                 int n_vu,
                 Vertexuse **sdm_vu,
                 Vertexuse **srg_vu,
                 Vertexuse **sdv_vu,
                 Vertexuse **msh_vu);
int red_tear_hsv(Vertex *pv,
                 Vertex *pnewv,
                 int n_vu,
                 Vertexuse **srg_vu,
                 Vertexuse **sdv_vu,
                 Vertexuse **msh_vu);
int red_tear_hvv(Vertex *pv, Vertex *pnewv, int n_vu, Vertexuse **sdv_vu, Vertexuse **msh_vu);
int red_tear_hmv(Vertex *pv, Vertex *pnewv, int n_vu, Vertexuse **msh_vu);

/// The edge tear from GEO (everything below the edge squeezed out first); *rkill_flag the GEO
/// level's region-kill flag (0 none, 1 r1 merged into r2, 2 r2 into r1).
int red_tear_ge(Edge *edge,
                Face *f_start,
                Region *r1,
                Region *r2,
                int n_eu,
                Edgeuse **geo_eu,
                Edgeuse **sdm_eu,
                Edgeuse **srg_eu,
                Edgeuse **sdv_eu,
                Edgeuse **msh_eu,
                Edge **newe,
                int *rkill_flag);
/// The edge tear on one level and below: e, f_start, r1 and r2 the children of the parent
/// level's, pnewe the parent level's new edge.
int red_tear_hde(Edge *e,
                 Edge *pnewe,
                 Face *f_start,
                 Region *r1,
                 Region *r2,
                 int n_eu,
                 Edgeuse **sdm_eu,
                 Edgeuse **srg_eu,
                 Edgeuse **sdv_eu,
                 Edgeuse **msh_eu);
int red_tear_hse(Edge *e,
                 Edge *pnewe,
                 Face *f_start,
                 Region *r1,
                 Region *r2,
                 int n_eu,
                 Edgeuse **srg_eu,
                 Edgeuse **sdv_eu,
                 Edgeuse **msh_eu);
int red_tear_hve(Edge *e,
                 Edge *pnewe,
                 Face *f_start,
                 Region *r1,
                 Region *r2,
                 int n_eu,
                 Edgeuse **sdv_eu,
                 Edgeuse **msh_eu);
int red_tear_hme(
    Edge *e, Edge *pnewe, Face *f_start, Region *r1, Region *r2, int n_eu, Edgeuse **msh_eu);

/// The face tear from GEO: the outputs are the GEO copy, its loop, the shell and the new
/// zero-volume region (material -1).
int red_tear_gf(Face *face, Face **newf, Loop **newl, Shell **news, Region **newr);
/// The face tear on one level and below: pf the parent level's torn face, pnewf and pnewr its
/// copy and new region, geo_face the GEO face whose geometry every copy takes.
int red_tear_hdf(Face *pf, Face *pnewf, Face *geo_face, Region *pnewr);
int red_tear_hsf(Face *pf, Face *pnewf, Face *geo_face, Region *pnewr);
int red_tear_hvf(Face *pf, Face *pnewf, Face *geo_face, Region *pnewr);
int red_tear_hmf(Face *pf, Face *pnewf, Face *geo_face, Region *pnewr);

/// The (u, v) of f's outer boundary copied onto its torn copy newf, and newf's parameter box.
int red_set_face(Face *f, Face *newf);

#endif
