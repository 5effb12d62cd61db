#ifndef RED_EULER_FACE_H
#define RED_EULER_FACE_H

// Make operators inside a face of the current model: a dangling edge to a new vertex, an edge
// between two vertices of the face (splitting it, or joining two of its loops), chains of such
// edges, and the split of an edge at a new vertex. Where a vertex lies on a loop the new edge
// goes into the wedge named by a wing edge at the vertex and a Direction: CW just before the
// wing edge's use that leaves the vertex, CCW (or UNSP) just after its use that arrives there.
// Each operator returns 1 when done and 0, with an information report of facility "RED" and
// nothing made, when it refuses (a wing edge that is not at the vertex included).

#include "Red/red_defs.h"

/// Links eu1..eu2 into lu's ring at v before the wing use, and eu3..eu4 after its mate; with
/// m_ev 1 also eu1 -> eu2 and eu3 -> eu4. Without a wing use at v nothing is linked and the
/// information report NO_WING_EU_VU is raised.
void link_wing(Vertex *v,
               Edge *e,
               Direction dir,
               Loopuse *lu,
               Edgeuse *eu1,
               Edgeuse *eu2,
               Edgeuse *eu3,
               Edgeuse *eu4,
               int m_ev);
/// The wing use that link_wing would insert before, or null.
Edgeuse *red_wing_eu(Vertex *v, Edge *e, Direction dir, Loopuse *lu);

/// A dangling edge in f from v to a new vertex; orient (unless UNSPECIFIED) names the side of
/// the face whose loop use gets the edge's first two uses.
int
red_mm_ev(Vertex *v, Edge *e, Direction dir, Face *f, Orient orient, Edge **newe, Vertex **newv);
/// An edge in f from v1 to v2: on one loop it splits the face (*newf, *newl the new face and
/// loop), between two loops it joins them (*newf, *newl null).
int red_mm_e(Vertex *v1,
             Edge *e1,
             Direction dir1,
             Vertex *v2,
             Edge *e2,
             Direction dir2,
             Face *f,
             Orient orient,
             Edge **newe,
             Face **newf,
             Loop **newl);
/// n dangling edges in a chain from v; newe and newv receive n entries each.
int red_mm_mev(
    Vertex *v, Edge *e, Direction dir, Face *f, Orient orient, int n, Edge **newe, Vertex **newv);
/// A chain of n edges from v1 to v2 through n - 1 new vertices; newe receives n entries, newv
/// n - 1.
int red_mm_me(Vertex *v1,
              Edge *e1,
              Direction dir1,
              Vertex *v2,
              Edge *e2,
              Direction dir2,
              Face *f,
              Orient orient,
              int n,
              Edge **newe,
              Vertex **newv,
              Face **newf,
              Loop **newl);
/// Splits e at a new vertex: *newe runs from v (null: the tail of e's reference use) to *newv,
/// e keeps its other end.
int red_esplit(Edge *e, Vertex *v, Edge **newe, Vertex **newv);

#endif
