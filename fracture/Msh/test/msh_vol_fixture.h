#ifndef MSH_VOL_FIXTURE_H
#define MSH_VOL_FIXTURE_H

// Surface-meshed five-level blocks for the volume meshers, and one independent checker of a
// stored volume mesh: element Jacobians through the element classes, volumes against the
// region's enclosed volume, boundary faces against the region's mesh faces, node ids.

#include "Gas/gas_msh.h"
#include "Red/red_defs.h"
#include "Red/test/red_hier_fixture.h"

#include <string>
#include <vector>

namespace mshvol {

/// Builds the block on a fresh kernel (the thirds with their two inner walls), gives every SRG edge
/// along x, y, z the counts n[0], n[1], n[2] (an edge in no axis direction n[0]) and meshes every
/// face automatically with elements of kind nodes (4 quadrilaterals, 3 triangles); 1 when every
/// face was meshed. extra: SRG edges, by their midpoint, that get another count.
struct EdgeCount {
  float mid[3];
  int n;
};
int build_meshed_block(RedBlock block,
                       const int n[3],
                       int kind,
                       const std::vector<EdgeCount> &extra = {});
/// The SDM regions but the outer one.
std::vector<Region *> inner_regions(void);
/// The region's stored mesh, or null.
mshMesh3dHandle stored_mesh(Region *r_sdm);
/// Whether the region reads as volume-meshed (SDV mesh flag).
bool volume_meshed(Region *r_sdm);

struct VolumeReport {
  int elems = 0, hexes = 0, wedges = 0, pyramids = 0, tets = 0;
  int bad_jacobian = 0;          ///< elements with a Gauss point of non-positive Jacobian
  double volume = 0;             ///< sum of the element volumes
  double enclosed = 0;           ///< volume the region's mesh faces enclose
  int boundary_unmatched = 0;    ///< element faces used once that are no mesh face of the region
  int mesh_face_uncovered = 0;   ///< mesh faces of the region not covered exactly once
  int inner_not_two = 0;         ///< element faces used more than twice or with a wrong partner
  int wrong_ids = 0;             ///< nodes whose vt_cnt disagrees with where they lie
  int flank_faces = 0;           ///< mesh faces of the region lying on another one (crack flanks)
  int flank_shared = 0;          ///< nodes off the crack front used on both flanks of a crack
  std::vector<double> tet_shape; ///< shape measure per tetrahedron (1 regular)
  std::vector<double> tet_dihedral; ///< smallest dihedral angle per tetrahedron, degrees
  /// Empty when the mesh is sound, else what is wrong.
  std::string fault(double rel_tol = 1e-5) const;
  void print(const std::string &what) const;
};
/// Checks the region's stored mesh against its surface mesh.
VolumeReport check_volume(Region *r_sdm);

} // namespace mshvol

#endif
