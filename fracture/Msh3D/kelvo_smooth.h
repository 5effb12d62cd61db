#ifndef KELVO_SMOOTH_H
#define KELVO_SMOOTH_H

// Laplacian smoothing of the nodes a mesher run created, on the run's node table.

/// Four passes moving nodes bdr_nodes .. num_nodes − 1 towards the mean of their neighbours in
/// the num_elems tetrahedra of elements (first entry −1: deleted); a move stands only when every
/// tetrahedron around the node stays positive and their worst shape does not drop. Nodes below
/// bdr_nodes never move. Rebuilds the nodes' element lists. Always 1.
int Msh3DSmooth(int num_nodes, int bdr_nodes, int num_elems, const int *elements);

#endif
