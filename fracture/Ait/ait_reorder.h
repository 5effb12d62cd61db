#ifndef AIT_REORDER_H
#define AIT_REORDER_H

// Renumbering of the analysis nodes or elements to lower the bandwidth or the profile of the
// matrices built over them: Cuthill-McKee and its reverse, three variants of Gibbs-Poole-
// Stockmeyer on one graph of the module (one at a time), and Sloan's profile reduction.
// Every ordering comes back as an array of n entries, entry k the new number of the item with
// old number k + 1; the caller releases it with utl_free.

/// An adjacency entry of the bandwidth graph.
struct Tadj {
  int to;
  int from;
  Tadj *next;
};
/// A vertex: its number (0 while unnumbered), its degree and its adjacency list.
struct Tvtx {
  int visited;
  int degree;
  Tadj *edg;
};
/// A connected part found by the GPS level assignment.
struct Tcomponent {
  int root;
  Tcomponent *next;
};

/// Makes the graph of nvtx vertices without edges, vertex i numbered i + 1, freeing an earlier
/// one; 1, 0 for a negative count.
int RedInitGraph(int nvtx);
/// Frees the graph.
void RedEndGraph(void);
/// Joins every two different entries of incidence (0-based vertices; entries out of range are
/// skipped; a pair already joined stays joined once). Answers n.
int RedAddElement(int n, const int *incidence);
/// Bandwidth and profile of the current numbering (0, 0 without a graph).
void RedComputeBP(int *bandwidth, int *profile);
/// The orderings; the graph keeps the new numbering (from 1), the result holds it from 0.
/// Null without a graph.
int *RedCM(void);
int *RedRCM(void);
int *RedGPS(void);
int *RedRGPS(void);
int *RedNGPS(void);

/// The element graph (elements sharing a node) or the node graph (nodes of one element) of
/// the analysis tables ordered by algorithm 0 CM, 1 RCM, 2 GPS, 3 RGPS, 4 NGPS (other values
/// CM), with the bandwidth and profile before and after; new numbers from 1. Null without
/// tables.
int *reorder_elems(int algorithm);
int *reorder_nodes(int algorithm);
/// Sloan orderings of the analysis elements or nodes; new numbers from 1. Null without tables.
int *reorder_elems_Sloan(void);
int *reorder_nodes_Sloan(void);
/// Sloan ordering of n items (1-based): row ndstk[i] holds i itself and then its num_col[i]
/// neighbours. renum[1..n] receives the new numbers (the identity when the profile would not
/// drop). 1, 0 for bad arguments.
int profmin(int n, const int *num_col, const int *const *ndstk, int *renum);

/// Apply a Sloan ordering to the analysis tables: "reorder.dat" in the working directory gets
/// the new number of every old one, a line each; every record moves to its new slot and carries
/// that number, connectivity, crack pairs and mesh entities follow. 1, 0 when nothing changed.
int AitReorderElements(void);
int AitReorderNodes(void);
/// Does nothing.
void AitReorderShellElements(void);

#endif
