#ifndef SAS_FRACCODE_H
#define SAS_FRACCODE_H

// Crack codes, sides, crack mates, branch-mate rings and crack objects of faces, edges and
// vertices. A crack is held as two coincident surfaces (main and other side), or one surface
// for a crack in a symmetry plane; the coincident copies are crack mates, and where more than
// two copies of an edge or vertex coincide they form a branch-mate ring.
//
// Every function goes through the entity's generic record (a_ptr) with the attribute requests;
// a null entity, or one without a record, reads as code 0 with no mate and no ring, and
// nothing is written to it.

#include "Odcp/odc_defs.h"
#include "Red/red_defs.h"

#include <cstdint>

/// Crack code: bits 0-7 the category, bits 8-15 the side (0x01 main, 0x10 other, 0x00
/// symmetric), bits 16-31 zero; 0 for an entity on no crack. Stored in the model file.
typedef int32_t sasFracCode;
/// 1 true, 0 false.
typedef unsigned int sasBoolean;

/// Categories (the low byte of a code), one enumeration per entity kind.
enum DCface : int32_t { fNot = 0, fSurf = 1 };
enum DCedge : int32_t { eNot = 0, eSurf = 1, eOpenBdry = 2, eFrntBdry = 3, eBranch = 4 };
enum DCvt : int32_t {
  vNot = 0,
  vSurf = 1,
  vOpenBdry = 2,
  vFrntBdry = 3,
  vMixedBdry = 4,
  vBranch = 5,
  vBranchBdry = 6
};

/// Side of an entity; sNot is never stored (a code with a category and side byte 0 reads as
/// sSymm).
enum DSentity : int32_t { sNot = 0, sMain = 1, sOther = 2, sSymm = 3 };

// ---- Codes ----

/// True when the entity's code is not 0.
sasBoolean sas_FaceIsPartOfCrk(Face *f);
sasBoolean sas_EdgeIsPartOfCrk(Edge *e);
sasBoolean sas_VtIsPartOfCrk(Vertex *v);

/// The category; 0 when the code is 0 or its low byte is outside the kind's enumeration.
DCface sas_GetDCface(Face *f);
DCedge sas_GetDCedge(Edge *e);
DCvt sas_GetDCvt(Vertex *v);
/// Replaces the low byte, keeping the side; a category outside the enumeration writes nothing.
void sas_SetDCface(Face *f, DCface category);
void sas_SetDCedge(Edge *e, DCedge category);
void sas_SetDCvt(Vertex *v, DCvt category);

/// The side of the code: sNot for code 0 and for a side byte other than 0x01, 0x10 and 0.
DSentity sas_GetDSface(Face *f);
DSentity sas_GetDSedge(Edge *e);
DSentity sas_GetDSvt(Vertex *v);
/// Replaces the side byte (sSymm and sNot both store 0); a side outside 0-3 writes nothing.
void sas_SetDSface(Face *f, DSentity side);
void sas_SetDSedge(Edge *e, DSentity side);
void sas_SetDSvt(Vertex *v, DSentity side);

/// True exactly for a vertex of category vMixedBdry (a crack tip).
sasBoolean sas_VtIsTip(Vertex *v);
/// Stores 0 in *code.
void sas_ZeroFracCode(sasFracCode *code);

// ---- Crack mates ----

/// The crack mate, or null.
Face *sas_GetMateFace(Face *f);
Edge *sas_GetMateEdge(Edge *e);
Vertex *sas_GetMateVt(Vertex *v);
/// Sets the mate on this entity only (SET_CRK_MATE with its side effects); the caller sets the
/// reverse link itself.
void sas_SetMateFace(Face *f, Face *mate);
void sas_SetMateEdge(Edge *e, Edge *mate);
void sas_SetMateVt(Vertex *v, Vertex *mate);
/// Clears the mate field of this entity and nothing else.
void sas_RemoveMateFace(Face *f);
void sas_RemoveMateEdge(Edge *e);
void sas_RemoveMateVt(Vertex *v);
/// True when the entity has a mate (a vertex: a mate whose id is not 0).
sasBoolean sas_FaceHasMate(Face *f);
sasBoolean sas_EdgeHasMate(Edge *e);
sasBoolean sas_VtHasMate(Vertex *v);

// ---- Branch-mate rings ----

/// True when the entity is in a ring (its first branch is set).
sasBoolean sas_EdgeHasBranchMate(Edge *e);
sasBoolean sas_VtHasBranchMate(Vertex *v);
/// True when the entity is the first member of its ring; false without a ring.
sasBoolean sas_EdgeIsFirstBranch(Edge *e);
sasBoolean sas_VtIsFirstBranch(Vertex *v);
/// The first member of the ring, or null.
Edge *sas_GetFirstBranchEdge(Edge *e);
Vertex *sas_GetFirstBranchVt(Vertex *v);
/// The next member of the ring, or null.
Edge *sas_GetNextBranchEdge(Edge *e);
Vertex *sas_GetNextBranchVt(Vertex *v);
/// Clears this entity's next and first branch; the other members are not touched.
void sas_RemoveBranchEdge(Edge *e);
void sas_RemoveBranchVt(Vertex *v);
/// Number of members of the entity's ring; 0 without a ring. A ring that does not close on
/// its first member is counted up to its break.
int sas_NumEdgeBranchMates(Edge *e);
int sas_NumVtBranchMates(Vertex *v);
/// Collects e, new_e (when not null), e's crack mate and e's ring members, each once, into
/// *list. On entry *count is the capacity of *list (at least 3), which must come from
/// utl_malloc: the list grows by 2 with utl_realloc when it fills. On return *count is the
/// number of entries and *list the (possibly moved) list; the caller frees it.
void sas_EdgeGetBranchMates(Edge *e, Edge *new_e, int *count, Edge ***list);
void sas_VtGetBranchMates(Vertex *v, Vertex *new_v, int *count, Vertex ***list);
/// Makes the n entries one ring in list order, with entry 0 first; every entry loses its
/// crack mate. The result carries no information.
sasBoolean sas_EdgeSetBranchMates(int n, Edge **list);
sasBoolean sas_VtSetBranchMates(int n, Vertex **list);
/// The member of the entity's ring that lies on the face, or null (also without a ring). The
/// vertex form also answers, for a vertex in no ring with a crack mate, the first vertex of
/// the face that is the vertex or its mate.
Edge *sas_GetBranchEdgeOnFace(Edge *e, Face *f);
Vertex *sas_GetBranchVtOnFace(Vertex *v, Face *f);

// ---- Crack objects of geometry-level entities ----

/// Sets *crk to -1; true, with the crack object, when the entity's crack number is a key of
/// the crack table.
sasBoolean sas_GetCrkGeoFace(Face *f, OdcObject *crk);
sasBoolean sas_GetCrkGeoEdge(Edge *e, OdcObject *crk);
/// The crack object of a crack vertex, found through its crack edges.
sasBoolean sas_GetCrkGeoVt(Vertex *v, OdcObject *crk);
/// Stores the crack table key of the object (-1 when it is not in the table).
void sas_SetCrkGeoFace(Face *f, OdcObject crk);
void sas_SetCrkGeoEdge(Edge *e, OdcObject crk);
/// Stores -1 as the crack number.
void sas_RemoveCrkGeoFace(Face *f);
void sas_RemoveCrkGeoEdge(Edge *e);
/// True when the entity is on a crack and its crack object exists and is crk.
sasBoolean sas_FaceIsPartOfCrkObj(Face *f, OdcObject crk);
sasBoolean sas_EdgeIsPartOfCrkObj(Edge *e, OdcObject crk);
sasBoolean sas_VtIsPartOfCrkObj(Vertex *v, OdcObject crk);

#endif
