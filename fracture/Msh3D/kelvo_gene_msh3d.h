#ifndef KELVO_GENE_MSH3D_H
#define KELVO_GENE_MSH3D_H

// The tetrahedral mesher: fills the volume a closed triangulated surface encloses with linear
// tetrahedra by boundary contraction. One run at a time (file-level state); every run releases
// its working storage on every exit. The output arrays come from the program allocator and
// belong to the caller (utl_free).

#include "Msh3D/kelvo_sliver.h"

/// Error number and message of the last failed run (no failure yet: 0 and an empty text).
constexpr int MSH3D_ERR_INPUT = 1;     ///< the input was refused before meshing
constexpr int MSH3D_ERR_MESHING = 2;   ///< the run broke off (front lost, step limit, bad mesh)
constexpr int MSH3D_ERR_BACKTRACK = 3; ///< cavity back-tracking could not close the front

/// Meshes num_face faces over num_node nodes (faces: 0-based node indices, (v1 − v0) × (v2 − v0)
/// pointing into the volume; tnodes: caller ids or null). 1: *num_elems tetrahedra in *elems
/// (node ids), *num_gen_nodes interior nodes in *generated_nodes with ids in *tgenerated_nodes
/// (allocated only when that count is non-zero). 0: refused input or a failed run; *elems then
/// holds what was formed (null when nothing), *generated_nodes is left as given.
int Msh3DGeneration(int ver,
                    int oct,
                    double ref_factor,
                    double tol,
                    int offset,
                    int num_node,
                    int num_face,
                    double **nodes,
                    int *tnodes,
                    int **faces,
                    int *num_gen_nodes,
                    double **generated_nodes,
                    int **tgenerated_nodes,
                    int *num_elems,
                    int **elems);
/// The main loop behind Msh3DGeneration (same arguments, without oct, refinement and tol).
int Msh3DBdryContraction(int ver,
                         int offset,
                         int num_node,
                         int num_face,
                         double **nodes,
                         int *tnodes,
                         int **faces,
                         int *num_gen_nodes,
                         double **generated_nodes,
                         int **tgenerated_nodes,
                         int *num_elems,
                         int **elems);
/// The error number and the address of the message of the last failure.
void Msh3DError(int *number, char **text);

/// Wall-clock seconds of the phases of the last run (zero for phases it did not reach): the
/// main loop includes the tree rebuilds and the back-tracking, which are also given alone.
struct Msh3DPhaseTimes {
  double setup = 0;          ///< input checks, node table, front, hash tables, adjacency
  double octree = 0;         ///< the sizing octree
  double main_loop = 0;      ///< forming tetrahedra, from the first face popped to the last
  double rebuilds = 0;       ///< full and stale-check rebuilds of the point and range trees
  double backtrack = 0;      ///< cavity back-tracking that closes the rest of the front
  double smooth_reshape = 0; ///< smoothing passes and reshaping of poor regions
  double swaps = 0;          ///< face and edge swaps with their shape evaluations
  double slivers = 0;        ///< the sliver removal after the last smoothing
  double extraction = 0;     ///< compaction, output arrays and release
};
const Msh3DPhaseTimes &Msh3DLastPhaseTimes(void);

/// What the sliver removal of the last successful run did.
const Msh3DSliverStats &Msh3DLastSliverStats(void);

#endif
