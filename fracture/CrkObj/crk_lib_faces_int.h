#ifndef CRK_LIB_FACES_INT_H
#define CRK_LIB_FACES_INT_H

// The steps of the crack faces built from loops of edges, shared with the module's tests: the
// depth-first search for closed loops of edges on a path stack with skip lists, the cutting of
// loops into three- and four-sided patches and the segment tests that the cutting uses.
//
// The search works on one process-wide candidate array and path stack, made by
// crk_lib_StartLoopSearch and freed by crk_lib_EndLoopSearch; nothing here is reentrant.

#include "Red/red_defs.h"
#include "Red/red_pnts.h"

#include <vector>

/// One candidate edge of the search.
struct LoopEdge {
  Edge *edge = nullptr;
  Vertex *v0 = nullptr, *v1 = nullptr; ///< its end vertices
  float length = 0;                    ///< length of its geometry
  /// The edges from which this edge has been tried as the next step; a cleared slot is null
  /// (num_skip keeps counting it).
  std::vector<Edge *> skip;
  int num_skip = 0;
};

/// One entry of the path stack: an edge and the vertex reached at its far end.
struct LoopStack {
  Edge *cur_edge;
  Vertex *cur_vt;
  float length;
};

/// A closed loop: vertex i is where edge i - 1 ends and edge i begins; vts holds n_edges + 1
/// entries, the last repeating the first.
struct LoopOfEdges {
  int n_edges = 0;
  std::vector<Edge *> edges;
  std::vector<float> length;
  int n_vts = 0;
  std::vector<Vertex *> vts;
};

/// The search state: stack_size candidates in l_edges and a stack of stack_size entries.
struct CrkLibLoopSearch {
  LoopEdge *l_edges;
  LoopStack *bt_stack;
  int top_of_stack;
  int stack_size;
};
CrkLibLoopSearch &crk_lib_loop_search();

/// Candidates for the edges (ends, lengths, empty skip lists) and an empty stack of the same
/// size, replacing any earlier ones; 0 for no edges. *total the sum of the lengths when given.
int crk_lib_StartLoopSearch(int n_edges, Edge **edges, float *total);
/// Frees the candidates and the stack.
void crk_lib_EndLoopSearch();

/// 0 when the stack is full.
int crk_lib_PushOnStack(Edge *edge, Vertex *vt, float length);
/// Drops the top entry; *edge and *vt those of the entry below it. 0 with fewer than two.
int crk_lib_PopOffStack(Edge **edge, Vertex **vt);
/// One step from cur_vt along the candidate at the sharpest angle to cur_edge that has not yet
/// been tried from it, pushed. 0 when there is none, the stack is full, the new vertex repeats
/// one of the path (the new entry stays pushed) or the path grows longer than best_length.
int crk_lib_NextEdgeInLoop(Edge *cur_edge, Vertex *cur_vt, float best_length);
/// Searches on from the top of the stack until its vertex is first_vt (1) or every path is
/// spent (0).
int crk_lib_IsLoop(Vertex *first_vt, float best_length);
/// 1 when a candidate other than edge touches vt and has not been tried from edge.
int crk_lib_OtherPath(Edge *edge, Vertex *vt);
/// Makes the highest entry below the top that still has another path the top; 0 for none.
int crk_lib_BackToLastFork();
/// Appends the stack entries, bottom first, to the loop (edge, length, vertex reached).
int crk_lib_UnloadStack(LoopOfEdges *loop);
/// Clears every skip-list slot that holds the edge. 1.
int crk_lib_ClearSkipEdges(Edge *edge);

/// 2 the loop is a valid patch, 1 an edge was added through reg (*new_edge, and *split_edge
/// when an edge was split for it; the search must restart), 0 the loop cannot be used.
int
crk_lib_BreakLoop(float *tol, LoopOfEdges *loop, Region *reg, Edge **new_edge, Edge **split_edge);
/// The chord cutting off the first sharp corner (at most 95 degrees) whose chord lies in reg,
/// made as an edge when it crosses no loop edge and passes no other loop vertex; 0 otherwise.
int
crk_lib_CutOffTriangle(LoopOfEdges *loop, float *angles, Region *reg, float *tol, Edge **new_edge);
/// The nearest point, seen from the corner at position pos, on a loop edge not next to it that
/// can be reached through reg without meeting the loop, projected onto its edge into *ept; 0
/// (ept emptied) when there is none. angles and corner_limit are not read.
int crk_lib_ClosestLoopEdge(LoopOfEdges *loop,
                            float *angles,
                            float corner_limit,
                            Vertex *corner,
                            int pos,
                            Region *reg,
                            float *tol,
                            EdgPnt *ept);
/// 1 when the segment from *pt1 to *pt0 meets none of the edges (straight edges without their
/// ends, B-spline edges by their inner control polygon).
int crk_lib_CrossEdges(GeoPoint *pt0, GeoPoint *pt1, int n_edges, Edge **edges, float *tol);
/// 1 when no loop vertex other than those at pos0 and pos1 lies within 5 *tol of the segment.
int crk_lib_LineCloseToEdge(
    int pos0, int pos1, LoopOfEdges *loop, float *tol, GeoPoint *pt0, GeoPoint *pt1);

#endif
