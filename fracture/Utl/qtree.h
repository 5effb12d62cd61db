#ifndef QTREE_H
#define QTREE_H

// Region quadtree over a square of the plane. Cells hold only their links: a caller that needs
// geometry carries the root's south-west corner and edge length and halves the length on each
// step down (north is increasing y, east increasing x). The root is level 0. Cells come from
// the program allocator; a tree is given back with qtFreeSelf on its root.

#include "Geo/geo_defs.h"

struct qtCellStruct {
  qtCellStruct *parent; ///< null for the root
  qtCellStruct *NW;     ///< null for a leaf; otherwise all four children exist
  qtCellStruct *NE;
  qtCellStruct *SW;
  qtCellStruct *SE;
};
typedef qtCellStruct *qtCell;

typedef unsigned short qtBoolean;

/// Quadrant flag of a cell within its parent.
typedef unsigned long qtFlag;
inline constexpr qtFlag qtNWflag = 1;
inline constexpr qtFlag qtNEflag = 2;
inline constexpr qtFlag qtSWflag = 4;
inline constexpr qtFlag qtSEflag = 8;

/// Search directions (0 to 3) and child positions (4 to 7).
enum qtDirec : int {
  Ndirec = 0,
  Sdirec = 1,
  Edirec = 2,
  Wdirec = 3,
  NWdirec = 4,
  NEdirec = 5,
  SWdirec = 6,
  SEdirec = 7
};

/// NS_AXIS mirrors west and east, EW_AXIS north and south.
enum qtAxis : int { NS_AXIS = 0, EW_AXIS = 1 };

/// A new cell without parent or children.
qtCell qtMakeRoot(void);
/// A new cell with the given links (none of them is changed).
qtCell qtNewCell(qtCell parent, qtCell NW, qtCell NE, qtCell SW, qtCell SE);
/// Gives a leaf four new leaf children, made NW, NE, SW, SE in that order; a cell that already
/// has children keeps them and nothing happens.
void qtDivide(qtCell cell);
/// 1 when the cell has no children, else 0.
qtBoolean qtLeaf(qtCell cell);
/// The parent, and through *via the cell's quadrant flag in it (qtSEflag when it is none of
/// the first three); null for the root, with *via untouched.
qtCell qtParent(qtCell cell, qtFlag *via);
/// The child position mirrored across the axis (EW_AXIS: NW to SWdirec ...; NS_AXIS: NW to
/// NEdirec ...); a flag other than NW, NE or SW counts as SE.
qtDirec qtMirror(qtAxis reflect_axis, qtFlag quadrant);
/// The edge neighbour of cell (at the given level) in the direction N, S, E or W, of the same
/// size or larger, with its level in *nbr_level; null, *nbr_level untouched, when the cell is
/// the root, lies on the tree's boundary on that side or the direction is none of the four.
qtCell qtFindNbr(qtCell root, qtCell cell, int level, qtDirec search_dir, int *nbr_level);
/// The leaf below cell that contains pt (points on a dividing line go east or north; points
/// outside end in a boundary leaf); *origin and *size become that leaf's corner and edge.
qtCell qtFindCell(const g2dPt *pt, qtCell cell, g2dPt *origin, float *size);
/// Divides leaves until every leaf below cell (of edge *cell_size) has an edge of at most
/// *given_size; a given size that is not positive divides nothing.
void qtEnforceSmallerThanGivenSize(qtCell cell, const float *cell_size, const float *given_size);
/// Divides leaves until no leaf below cell (at the given level) has an edge neighbour coarser
/// by more than max_diff levels; start with the root, level 0. A negative max_diff counts as 0.
void qtRefineToGivenLevelDiff(qtCell root, qtCell cell, int level, int max_diff);
/// Frees the cell and its whole subtree; the parent's link to it is not cleared.
void qtFreeSelf(qtCell cell);
/// Prints "\nERROR: <err_msg>\n" and "   (program exiting with error status)" by the echo
/// rule and ends the process with status 1.
[[noreturn]] void qtError(const char *err_msg);

#endif
