#ifndef MSH_CRACKS_H
#define MSH_CRACKS_H

// Crack-tip templates: before a face is free-meshed, every crack tip on the boundary of its
// mesh-level face gets rings of quadrilaterals (one to three) or one ring of triangles, centred
// on the tip and laid along the flank vertices. The elements go into the model at once; the
// outer ring's nodes of a quadrilateral template come back as movable boundary vertices. The
// template store lives for the whole run; one face at a time.

#include "Msh/msh_defs.h"
#include "Red/red_defs.h"

/// Template kinds of one tip.
enum : int { MSH_TMPL_FULL = 0, MSH_TMPL_BOTTOM = 1, MSH_TMPL_TOP = 2 };

/// Most tips one loop may hold; most movable vertices one template returns.
inline constexpr int MSH_MAX_LOOP_TIPS = 20;
inline constexpr int MSH_MAX_TMPL_BDRY_VTS = 31;

/// Creates the template store on the first call, clears it on every later one.
void InitTemplateMesh(void);
/// Copies the point into the store's point table; its key.
mdbVt AddTemplateMeshPt(mdbPt *pt);
/// Adds an element of 3 or 4 point keys; any other count is ignored.
void AddTemplateMeshElem(int num_vts, mdbVt *vts);

/// Builders of one template from a near-tip record (9 points: tip, then the flank vertices
/// before and after it alternately); always mdbTrue. Only the full quadrilateral one has
/// layers (numlay 1 to 3); the others always build one.
mdbBoolean CreateQuadTemplate(mdbPt *tip_pts, int numlay);
mdbBoolean CreateQuadTopTemplate(mdbPt *tip_pts, int numlay);
mdbBoolean CreateQuadBottomTemplate(mdbPt *tip_pts, int numlay);
mdbBoolean CreateTriTemplate(mdbPt *tip_pts, int numlay);
mdbBoolean CreateTriTopTemplate(mdbPt *tip_pts, int numlay);
mdbBoolean CreateTriBottomTemplate(mdbPt *tip_pts, int numlay);
/// Quadrilateral (quad_template set) or triangular template of kind Half (MSH_TMPL_*).
mdbBoolean CreateTemplate(mdbPt *tip_pts, mdbBoolean quad_template, int numlay, int Half);

/// Counts the crack-tip vertex uses on the loops of the mesh-level face (a tip used twice
/// counts twice); *tips_fnd 1 when there is one. A face that is part of a crack has none: its
/// tips are corners where its front ends on the mouth. Leaves the mesh level current.
void CheckTemplates(Face *f_msh, mdbBoolean *tips_fnd, int *numtip);
/// Writes the templates of the face's total_tips tips into the model (face-meshing state set by
/// the caller); the caller's mv_bdry_vt_list (31 per tip) gets the movable vertices. 1, or 0;
/// refusals (too few loop vertices beside a tip, overlaps, another tip count) add nothing. A
/// face that is part of a crack takes no templates (1 with none when total_tips is 0).
int AddTemplates(Face *f_msh,
                 mdbBoolean quad_template,
                 int numlay,
                 int total_tips,
                 Vertex **mv_bdry_vt_list,
                 int *num_mv_brdy_vts);
/// Frees a store given by its handles, which become null (the run's own store is never freed).
void FreeTemplate(mdbMesh *mesh, tblHandle *vtTB);
/// Smooths the free mesh of the rest of a face together with the last templates and moves the
/// listed movable vertices to their smoothed places; 1, or 0 (no vertex after a failure moves).
int SmoothTemplateBdrys(mshMesh given_mesh, Vertex **mv_bdry_vt_list, int num_bdry_vts);
/// The first vertex (faces by key, each from its first vertex) whose point stands for vertex.
int FindTemplateBdryVt(mdbMesh mesh, tblHandle vtTB, Vertex *vertex, mdbVt *vt_fnd);
/// The v_out of the first entry of map_vlist (mdbMapVt) whose v_in is vt.
int FindTemplateCoreVt(lstHandle map_vlist, mdbVt vt, mdbVt *vt_fnd);

#endif
