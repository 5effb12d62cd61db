#ifndef POS_CRKINIT_H
#define POS_CRKINIT_H

// The frame in which a crack would start at a highly stressed point: its plane is normal to
// the largest principal stress. The frame is printed and shown as a triad until Finish.

#include "Geo/geo_defs.h"

/// How the frame is shown: show draws the triad from tri[0] to each of tri[1], tri[2], tri[3]
/// with a Finish button that removes it, hide removes a triad shown and its button (nothing
/// when none is). The program's display installs them at start-up; without them (the initial
/// state) the frame is only printed.
struct PosTriadHook {
  void (*show)(const GeoPoint *tri);
  void (*hide)(void);
};
/// Installs the hook (copied); null restores the initial state.
void pos_set_triad_hook(const PosTriadHook *hook);

/// Principal stresses of the stress s (xx, yy, zz, xy, xz, yz), descending, and their unit
/// directions e1, e2, e3, a right-handed orthonormal frame. Within a repeated principal stress
/// any frame of its plane serves; three equal ones give the coordinate axes. nde is not written.
void pos_PStressDir(const float *s, float *p, float *e1, float *e2, float *e3, int *nde);
/// Prints the principal stresses and directions at pt, shows the frame as a triad with a
/// Finish button that removes it (an earlier triad is removed first), and prints the origin
/// and rotation angles of the frame.
void pos_crk_init(GeoPoint pt, const float *stress);
/// Removes the triad and its Finish button, where shown; the argument is not used.
void OffTriadSegment(void *unused);
/// Prints the principal stresses, the crack mouth and front points of a crack through pt
/// normal to the largest principal stress, cut by the plane through pt, n_pt0 and n_pt1, and
/// the translation and rotation of its frame.
void pos_crk_init_BEM(GeoPoint pt, GeoPoint n_pt0, GeoPoint n_pt1, const float *stress);

#endif
