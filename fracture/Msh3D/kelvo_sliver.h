#ifndef KELVO_SLIVER_H
#define KELVO_SLIVER_H

// Removal of slivers and other flat tetrahedra from a finished mesh, on the run's node table:
// local reconnections (2-3 face swaps, and edge removal, which is the 3-2 swap for three
// tetrahedra round the edge, the 4-4 swap for four and the best re-triangulation of the ring for
// up to seven) and, where no reconnection helps, small moves of the nodes the run created.
// Faces met by one tetrahedron only (the boundary) and the nodes below bdr_nodes are never
// changed, so the boundary stays the input surface node for node. The same reconnections and
// moves then raise the worst radius ratios.

/// What one removal pass did, and the smallest dihedral angle (degrees; 20 when none is
/// smaller) and the number of tetrahedra with a dihedral angle below 5 or above 170 degrees
/// before and after it.
struct Msh3DSliverStats {
  int face_swaps = 0;
  int edge_removals = 0;
  int node_moves = 0;
  int rounds = 0;
  double min_dihedral_before = 0, min_dihedral_after = 0;
  int poor_before = 0, poor_after = 0;
};

/// The quality the pass raises: the smallest sine of the six dihedral angles of (P0, P1, P2, P3),
/// negative when the tetrahedron is inverted, -1 when a face has no area. A tetrahedron is positive
/// when ((P1 − P0) × (P2 − P0)) · (P3 − P0) > 0.
double
Msh3DTetSinQuality(const double P0[3], const double P1[3], const double P2[3], const double P3[3]);

/// The smallest and largest dihedral angle of (P0, P1, P2, P3), in degrees.
void Msh3DTetDihedrals(const double P0[3],
                       const double P1[3],
                       const double P2[3],
                       const double P3[3],
                       double *lo,
                       double *hi);

/// Improves the num_elems tetrahedra of *elements (first entry −1: deleted; the array may move
/// and grow, the count with it) whose smallest dihedral angle is below 10 degrees or largest above
/// 170, in at most a few rounds over them, then in a few rounds more those whose radius ratio (3
/// r_in / r_circ) is below 0.3, and then those of the worst radius ratios, the worst first and
/// each again while a change still raises it: three tries for each tetrahedron of the worst
/// hundredth of the mesh (or of those below 0.3 when they are more), so that the work grows with
/// the mesh. Every change keeps each tetrahedron around it positive and raises the worst quality
/// among those it replaces (after the slivers the least radius ratio, making no tetrahedron with a
/// dihedral angle below 20 degrees, or above 160, nor below the least of the mesh when that is
/// more, unless one as poor goes).
///
/// Nodes bdr_nodes .. num_nodes − 1 may move. Writes the figures into stats when given. Always 1.
int Msh3DSliverRemoval(
    int num_nodes, int bdr_nodes, int *num_elems, int **elements, Msh3DSliverStats *stats);

#endif
