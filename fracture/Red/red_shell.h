#ifndef RED_SHELL_H
#define RED_SHELL_H

// Flood traversals of a shell and the rebuilding of shells after an edit. The floods mark what
// they visit by negating the ids of face uses, edge uses and vertices and always unmark again
// before they return, except a true red_i_enclose, which leaves its marks for the
// red_fill_shell_fu that follows. The floods use an explicit stack, visiting in depth-first
// order, so that the size of a shell does not bound them.

#include "Red/red_config.h"
#include "Red/red_defs.h"

// red_traverse_fu_shell and red_i_enclose, whose calling forms are the configuration's own,
// are declared in Red/red_config.h.
/// Rebuilds s's face-use ring from everything joined to fu; the caller sets s's downptr.
void red_fill_shell_fu(Faceuse *fu, Shell *s);
/// Floods over the vertices of s connected to v through edges and faces; with plac_s given,
/// the face uses, wire edge uses and lone vertex use reached move to plac_s.
void red_traverse_v_shell(Vertex *v, Shell *s, Shell *plac_s, int mark);
/// 1 when v1 and v2 are connected within s.
int red_i_sameshell(Vertex *v1, Vertex *v2, Shell *s);
/// Rebuilds plac_s from the part of s connected to v (s and plac_s may be the same shell);
/// the caller sets the downptr of the shells it rebuilt. Always 1.
int red_fill_shell_eufu(Vertex *v, Shell *s, Shell *plac_s);

#endif
