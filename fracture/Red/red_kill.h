#ifndef RED_KILL_H
#define RED_KILL_H

// Kill operators of the current level model: a face (its boundary becomes wire edges and the
// regions on its two sides merge), an edge (wire, bridge or dangling edge of one loop, seam of
// two faces, lamina edge), a vertex with every edge at it, and the squeeze of an edge onto one
// of its ends. Each returns 1 when done and 0, with an information report of facility "RED"
// and the model exactly as it was, when it refuses. Out arguments may be null.

#include "Red/red_defs.h"

/// Kills f; orient names the side whose shell survives (SAME/OUTSIDE or OPPOSITE/INSIDE).
int red_k_f(Face *f, Orient orient);
/// Kills e; v (or null) is the end whose component becomes the new shell when a wire edge
/// splits its shell, f_surv (or null) the face that must survive a join. *newl and *news get
/// the loop and the shell made, or null.
int red_k_e(Edge *e, Vertex *v, Face *f_surv, Loop **newl, Shell **news);
/// Kills every edge at v, then v; *f_surv gets the face that kept v's vertex loop, or null.
int red_k_v(Vertex *v, Face **f_surv);
/// Collapses e onto its end v (null: the tail of its reference use); *v_surv gets the survivor.
int red_esqueeze(Edge *e, Vertex *v, Vertex **v_surv);

#endif
