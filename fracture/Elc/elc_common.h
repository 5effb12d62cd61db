#ifndef ELC_COMMON_H
#define ELC_COMMON_H

// The element view of the mesh level: for a region, face, edge or vertex of the mesh model, its
// element type and solid shape, faces, surface vertices, material constants, corner node
// numbers and the regions about it; the isotropic elasticity matrix; node-number mapping; and
// small fixed-length lists of addresses. The walks over shells, faces and loops make the mesh
// model current and leave it current; elc_get_regvert and elc_get_regedge use the current
// model. Lists are owned by the caller.

#include "Elc/elc_defs.h"
#include "Red/red_defs.h"

/// The isotropic elasticity matrix, components xx, yy, zz, xy, xz, yz (engineering shears).
void elc_compute_dmatrix(float e, float nu, double d_matrix[6][6]);
/// elc_os[i] = the first j with elc_gn[j] = app_gn[i]; 1 when every number is found, else 0
/// after a warning at the first missing one (the entries before it stay written).
int elc_mapping(const int *elc_gn, int numelc_gn, const int *app_gn, int numapp_gn, int *elc_os);

/// The faces of the region's first shell in the shell's order; flist must hold them all.
void elc_get_faces(Region *reg, Face **flist, int *numf);
/// The region's vertices (at most eight) that lie on a face of the geometry level.
void elc_get_vertsonsurf(Region *reg, Vertex **vlist, int *numvt);
/// 1 with the material constants of the geometry-level region above; 0, nothing written, when
/// the region has none.
int elc_get_isomatprops(Region *r_msh, float *e_mod, float *nu, int *matnum);
/// 1 with the element type of the region's elements in *e_type; 0 for none or a solid type the
/// element classes do not evaluate (reported).
int elc_get_elemtype(Region *r_msh, Mesh_type *e_type);
/// 1 with the shape of a one-shell region of six quadrilaterals, a pyramid, a wedge or four
/// triangles; 0, nothing written, otherwise.
int elc_get_toptype(Region *r_msh, TopologyType *t_type);
/// The node numbers of the face's corners in loop order.
void elc_get_gblnumscrners(Face *ft, int *numverts, int *gblnum);
/// 1 with the distinct regions that use the vertex (r_list cleared first); 0 when there are
/// more than r_listsize.
int elc_get_regvert(Vertex *vert, int r_listsize, Region **r_list, int *numreg);
/// As elc_get_regvert, for the regions on both sides of the faces around the edge.
int elc_get_regedge(Edge *edge, int r_listsize, Region **r_list, int *numreg);
/// 1 when a face of the region lies on a face of the geometry level.
int elc_chk_ongeoface(Region *reg);
/// 1 when no vertex use is delivered for two elements of the mesh; 0 after a report when one
/// is, or when a region's type or data cannot be had.
int elc_chk_uniquevus(void);

/// Entries 0 .. len - 1 become null.
void elc_sup_clearlist(char **list, int len);
/// 1 when one of entries 0 .. len - 1 is the address (a null address matches a free entry).
int elc_sup_inlist(char **list, const char *addr_to_chk, int len);
/// Stores the address into the first null entry among entries 0 .. len (len + 1 entries);
/// nothing when none is free.
void elc_sup_addtolist(char **list, char *addr_to_add, int len);
/// The first of entries 0 .. len - 1 that is the address becomes null.
void elc_sup_trimlist(char **list, const char *addr_to_trim, int len);

#endif
