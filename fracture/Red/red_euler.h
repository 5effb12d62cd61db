#ifndef RED_EULER_H
#define RED_EULER_H

// Make operators: the Euler steps through which new topology comes into being in the current
// model, the linking of a new vertex use into its vertex's ring, and the moves of a loop to
// another face and of a shell to another region. Each operator returns 1 when done and 0, with
// an information report of facility "RED" and nothing changed, when a precondition fails; every
// descriptor made gets its attribute record from the kernel's instance hook right after.

#include "Red/red_config.h"
#include "Red/red_defs.h"

/// A model, current and the newest of the ring, with its first region.
int red_m_mr(Model **newm, Region **newr);
/// A shell of r holding one lone vertex.
int red_m_sv(Region *r, Shell **news, Vertex **newv);
/// A region and shell enclosed by a one-face sphere pinched at v, which has a use in r.
int red_m_rsfl(Vertex *v, Region *r, Region **newr, Shell **news, Face **newf, Loop **newl);
/// A new vertex standing alone as a new (last) loop of f.
int red_m_vl(Face *f, Vertex **newv, Loop **newl);
/// A wire edge from v to a new vertex.
int red_m_ev(Vertex *v, Region *r, Edge **newe, Vertex **newv);
/// A wire edge between two vertices used in r; their shells are merged.
int red_m_e(Vertex *v1, Vertex *v2, Region *r, Edge **newe);
// red_m_f, whose calling form is the configuration's own, is declared in Red/red_config.h.

/// Puts a new vertex use of v next to the uses of the same edge (vu_type EDGEUSE, e_parent)
/// or loop (LOOPUSE, l_parent), leaving the vertex's entry at the start of a run.
void link_vu(Vertexuse *newvu, Vertex *v_parent, Desc_type vu_type, Edge *e_parent, Loop *l_parent);
/// Makes l the first loop of f, moving both of its uses.
void red_lmove(Loop *l, Face *f);
/// Moves s to the head of r's shell ring (a ring of one when r has no shell).
void red_smove(Shell *s, Region *r);

#endif
