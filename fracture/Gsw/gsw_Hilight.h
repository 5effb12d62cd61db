#ifndef GSW_HILIGHT_H
#define GSW_HILIGHT_H

// Highlight echoes of picked or selected things, in the highlight colours. They only draw,
// into whatever segment is open in the target context (the default segment while a command
// holds it open); the caller owns that segment. Null list entries are skipped. In batch mode
// nothing is drawn.

#include "Gsw/gsw_host.h"
#include "Gsw/gsw_tdg.h"
#include "Red/red_defs.h"

/// Markers at the points / the polyline through them, into given_ctx.
void gsw_HilightPts(TdgCtxPtr given_ctx, int num_pts, TdgVertex *pt);
void gsw_HilightSegs(TdgCtxPtr given_ctx, int num_pts, TdgVertex *pt);
/// Markers at the points in the point colour / the crack-vertex colour, into the modelling
/// window.
void gsw_hilite_pts(int num_pts, TdgVertex *pt);
void gsw_hilite_mypts(int num_pts, TdgVertex *pt);
/// Markers at the vertices; the edges through their display operations.
void gsw_hilite_vts(int num_v, Vertex **v_list);
void gsw_hilite_edges(int n, Edge **e_list);
/// The edges of every edge loop of the face, in the face colour / the mesh colour.
void gsw_hilite_face(Face *f);
void gsw_hilite_faces(int n, Face **f_list);
void gsw_hilite_faceid(Face *f);
/// The face's edges, and each edge loop as a polygon closed on its first point.
void gsw_hilite_msh_face(Face *f);
/// Every edge of the level that region r uses; the level stays current afterwards. Nothing
/// (and no level change) for a level outside GEO..MSH.
void gsw_hilite_region(Hchy_level level, Region *r);
/// The edge of the subdivision and a marker at each interior subdivision point.
void gsw_hilite_esdv(SbdvData *sbdv);

#endif
