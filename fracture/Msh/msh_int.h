#ifndef MSH_INT_H
#define MSH_INT_H

// Shared by the face generators of this module only: the state of the face being meshed.

#include "Gas/gas_msh.h"
#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"

struct MshFaceState {
  float c_tol;          ///< coordinate tolerance of the face being meshed
  float mu_tol, mv_tol; ///< its parametric tolerances
  Face *surfc;          ///< face whose geometry places the nodes
  Hchy_level surfc_level;
  Face *f_sdv; ///< SDV face that receives the elements
};
extern MshFaceState msh_face_state;

/// The geometry descriptor of a face, or null.
Fgeomdesc_attr *msh_face_desc(Face *f);
/// Sets surfc (at SRG), c_tol from msh_get_tolerance and mu_tol, mv_tol from the face's
/// geometry factors.
void msh_set_face_tolerances(Face *f_srg);
/// A map point on the current face with the state's tolerances, nothing else set.
Map_pnt msh_state_point(void);
/// The same at (u, v), evaluated.
Map_pnt msh_face_point(float u, float v);

// Level links of the volume meshers (null where a link is missing).

/// The MSH vertex under an SDM vertex, and the SDM vertex over an MSH vertex.
Vertex *msh_vol_mesh_vertex(Vertex *v_sdm);
Vertex *msh_vol_sdm_vertex(Vertex *v_msh);
/// The SDM region over an MSH region.
Region *msh_vol_sdm_region(Region *r_msh);
/// The SDV and MSH regions under an SDM region.
Region *msh_vol_sdv_region(Region *r_sdm);
Region *msh_vol_msh_region(Region *r_sdm);
/// The entity a level-link request (GET_V_S_PTR and the like) gives for from, or null.
template <typename T>
T *
msh_level_link(char *(*req)(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg),
               Sas_message msg,
               T *from)
{
  if (!from || !from->a_ptr)
    return nullptr;
  return reinterpret_cast<T *>(req(msg, reinterpret_cast<Sas_arg>(from->a_ptr), 0, 0, 0));
}
/// The coordinates of a vertex (the origin for null or a vertex without attributes).
GeoPoint msh_vol_xyz(Vertex *v);
/// Start and end vertex of an edge use.
Vertex *msh_vol_eu_start(Edgeuse *eu);
Vertex *msh_vol_eu_end(Edgeuse *eu);
/// Stores the region's volume mesh (the table owns it from then on): its key as the region's
/// FEM domain number, the mesh flag on its SDV region.
void msh_vol_store_mesh(Region *r_sdm, mshMesh3dHandle mesh);
/// Whether the edge use lies in a loop of a face use bounding r_sdm.
bool msh_vol_region_side(Edgeuse *eu, Region *r_sdm);

/// Restarts the point numbers of the sweep's columns at 0.
void msh_sweep_reset_points(void);
/// Whether the last crack-front ring data refused its source as no rosette (its message given).
int msh_sweep_rosette_refused(void);

/// Failures the tests of the trilinear map inject into its net collection (0: none).
struct MshVolFaults {
  int edge_net; ///< 1: the first edge net is reported as not collected
  int surf_net; ///< 1: the first face net is reported as not collected
};
extern MshVolFaults msh_vol_faults;

/// Failures the tests of the face-mesh copy inject (0: none).
struct MshCopyFaults {
  int fail_face; ///< k > 0: the k-th face insertion of the copy is reported as failed
};
extern MshCopyFaults msh_copy_faults;

#endif
