#ifndef MSH_ARBREG_H
#define MSH_ARBREG_H

// Unstructured meshes of subregion faces by the planar mesher: in the face's own parameters, or
// in its least-squares plane and mapped back onto the face; optionally with crack-tip templates
// first, and in the plane with a rosette of points around each tip. The planar mesher must be
// initialised (msh_Init) before a generator runs. Also the services the templates call back.

#include "Gbl/gbl_meshparams.h"
#include "Geo/geo_defs.h"
#include "Msh/msh_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// The depth of the first row of elements behind the front on the crack faces with a front and
/// other edges that msh_surf_PlanarUV meshes from now on (a surface crack's face); 0, the
/// default, leaves the rows to the mesher.
void msh_set_front_row(double depth);

/// The triangles among the elements the last call of msh_srg_ArbitraryRegion or
/// msh_surf_PlanarUV wrote on its face (crack-tip templates not counted).
int msh_arbreg_triangles(void);

/// Meshes the face of the pick in its parameters (interior points given in them when
/// justUseThese or numInternalPts say so); 1, or 0 with the face left unmeshed.
int msh_srg_ArbitraryRegion(Map_pnt *pt,
                            mshBoolean tip_templates,
                            mshBoolean quad_templates,
                            int numlay,
                            mshBoolean intPtsGiven,
                            mshBoolean justUseThese,
                            int numInternalPts,
                            mshPt *intPtList);
/// Meshes the SRG face of the pick in its least-squares plane; interior_pts (may be empty) in
/// model space. 1, or 0 with the face left unmeshed.
int msh_surf_PlanarUV(Map_pnt *surf_pt,
                      gblPtCollection *interior_pts,
                      int just_userpts,
                      mshBoolean tip_templates,
                      mshBoolean quad_templates,
                      int num_tiplayer);
/// Inserts a plane-space mesh with the face's parameters taken in plane coordinates for the
/// time of the insertion; the lists hold nbdrypts boundary entries and room for num_pts.
int msh_AddMeshInPlanarUV(mshMesh *mesh,
                          Face *msh_face,
                          GeoNormPlane *plane,
                          int nbdrypts,
                          int num_pts,
                          GeoPoint *pt_list,
                          GeoSurfPar *surfpar_list,
                          mshPt *msh_pt_list);
/// Up to 16 points (plane coordinates) per tip around the tips on two rings; 1 and their count
/// in *int_pts when every tip got its rosette, else 0.
int msh_CrackTipRosette(Face *msh_face,
                        Vertex **tip_vts,
                        int tip_cnt,
                        GeoNormPlane *plane,
                        int *int_pts,
                        mshPt *int_msh_pt);
/// 1 with the point and its parameters when the line meets the face (inside, or within its
/// tolerance of the boundary); 0 for a miss or a face without geometry.
int msh_hitface(GeoLine *line, Face *face, GeoPoint *pt, GeoSurfPar *par);
/// 1 when the plane point par matches a boundary entry within the face tolerance; then par
/// and pt receive the entry's face parameters and position.
int msh_chkbdrypts(int npts,
                   GeoPoint *pt_list,
                   GeoSurfPar *surfpar_list,
                   mshPt *msh_pt_list,
                   GeoSurfPar *par,
                   GeoPoint *pt);
/// Makes the loop start at a shell-crack tip with one face, else at the first corner whose
/// included angle lies within corner_tol degrees of 90; else leaves it.
void MakeLoopStartAtCorner(Loop *l, float corner_tol);
/// The model-space point of the current face at the point's parameters; parameters below 1e-6
/// in size are set to 0 in the caller's point first. 1.
int mshSurfPt(mshPt *param_val, mshPt3d *cart_val);
/// 1 with an existing vertex of the current face at the point's (u, v).
int mshFindVert(mdbPt *coord, Vertex **fnd_vt);
/// 1 with the face bounded by vertices at the points (at most 10).
int mshFindFace(int num_pts, mdbPt *pts, Face **fnd_face);
/// Seconds the last generator call spent in the planar mesher (with the conversion of its nodes
/// onto the face), the templates, the smoothing and the insertion of the elements.
void msh_LastMeshTimes(double *mesher, double *templates, double *smoothing, double *insertion);
/// Moves a face-interior mesh vertex to new parameters and onto the face there.
void mshUpdateUV(Vertex *v_msh, GeoSurfPar *new_uv_coords);

#endif
