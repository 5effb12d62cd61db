#ifndef KELVO_CORRE_POLY_H
#define KELVO_CORRE_POLY_H

// Cavity back-tracking: closes what is left of the front by re-meshing cavities of front faces
// around one new node each, enlarging a cavity by deleting the element behind one of its faces
// when no node sees all of it; and cavity reshaping, the same on holes opened around badly
// shaped elements. Elements are int quadruples; the array belongs to the caller (utl_free).

#include "Msh3D/kelvo_advn_frt3d.h"

/// Limit of enlargements of one cavity.
constexpr int MSH3D_CORRE_LIMIT = 900;
/// Limit of elements deleted by enlargement while one hole is reshaped.
constexpr int MSH3D_RESHAPE_DELETE_LIMIT = 19;

/// Empties the front: 1 when empty (reshaping, shp set: also when the hole was given up, its old
/// elements back). 0 after more than 900 enlargements of one cavity, after more cavities than
/// 64 + 16 per front face on entry or, reshaping, when a hole cannot be enlarged; the front
/// keeps what is left. pok skips the node shape test.
int Msh3DCorrePoly(int *nnodes, int *nelems, int **elems, int gdb, int pok, int shp, int dsp);
/// Enlarges the cavity through visi (null: the cavity's first face) by deleting the element(s)
/// behind it. Returns 0 only in reshaping mode when no cavity face has an element behind it
/// (nothing changed), else 1. corre is not read.
int Msh3DCrtnFDelF(Msh3DBdryFace visi, int *elem, int *nelem, int corre, int shp);
/// One reshaping pass: raises *step; for *step up to 4 re-meshes the hole around every poorly
/// shaped element that existed on entry and sets *shape to 1 when it re-meshed any. A hole that
/// cannot be re-meshed is given back its old elements. 0 (Msh3D_errno 3) only when that fails.
int Msh3DShapePoly(int *nnodes, int *nelems, int **elems, int *shape, int *step, int gdb, int dsp);
/// Node-removing enlargement: removes the interior cavity node (of visi, unless corre exceeds
/// 1800) that sees the cavity under the largest solid angle, with its elements.
void Msh3DCrtnFDelV(Msh3DBdryFace visi, int *elem, int *nelem, int corre);

#endif
