// The region quadtree over a square: cells, division, neighbour and cell searches, and the
// refinements to a size and to a level difference.
#include "Utl/qtree.h"

#include "Utl/lst.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cstdlib>

namespace {

// The path of quadrant flags that a neighbour search notes on its way up, the newest in
// front; made on first use and emptied at every search.
struct QtState {
  lstHandle path = nullptr;
};
constinit QtState qt_state{};

lstHandle
path_list(void)
{
  if (!qt_state.path)
    lstINIT(&qt_state.path, sizeof(qtFlag));
  else
    lstCLEAR(qt_state.path);
  return qt_state.path;
}

qtCell
child_at(qtCell cell, qtDirec position)
{
  switch (position) {
  case NWdirec:
    return cell->NW;
  case NEdirec:
    return cell->NE;
  case SWdirec:
    return cell->SW;
  default:
    return cell->SE;
  }
}

// The ascent of a search in direction d stops at a child whose d side lies inside its
// parent: a north child for S, a south child for N, a west child for E, an east child for W.
bool
stops_ascent(qtDirec search_dir, qtFlag flag)
{
  switch (search_dir) {
  case Sdirec:
    return flag == qtNWflag || flag == qtNEflag;
  case Ndirec:
    return flag == qtSWflag || flag == qtSEflag;
  case Edirec:
    return flag == qtNWflag || flag == qtSWflag;
  default:
    return flag == qtNEflag || flag == qtSEflag;
  }
}

} // namespace

qtCell
qtMakeRoot(void)
{
  return qtNewCell(nullptr, nullptr, nullptr, nullptr, nullptr);
}

qtCell
qtNewCell(qtCell parent, qtCell NW, qtCell NE, qtCell SW, qtCell SE)
{
  qtCell cell = static_cast<qtCell>(utl_malloc(sizeof(qtCellStruct)));
  cell->parent = parent;
  cell->NW = NW;
  cell->NE = NE;
  cell->SW = SW;
  cell->SE = SE;
  return cell;
}

void
qtDivide(qtCell cell)
{
  // Dividing again would lose the subtree below the cell.
  if (!qtLeaf(cell))
    return;
  cell->NW = qtNewCell(cell, nullptr, nullptr, nullptr, nullptr);
  cell->NE = qtNewCell(cell, nullptr, nullptr, nullptr, nullptr);
  cell->SW = qtNewCell(cell, nullptr, nullptr, nullptr, nullptr);
  cell->SE = qtNewCell(cell, nullptr, nullptr, nullptr, nullptr);
}

qtBoolean
qtLeaf(qtCell cell)
{
  return cell->NW == nullptr ? 1 : 0;
}

qtCell
qtParent(qtCell cell, qtFlag *via)
{
  qtCell parent = cell->parent;
  if (!parent)
    return nullptr;
  if (parent->NW == cell)
    *via = qtNWflag;
  else if (parent->NE == cell)
    *via = qtNEflag;
  else if (parent->SW == cell)
    *via = qtSWflag;
  else
    *via = qtSEflag;
  return parent;
}

qtDirec
qtMirror(qtAxis reflect_axis, qtFlag quadrant)
{
  if (reflect_axis == EW_AXIS) {
    switch (quadrant) {
    case qtNWflag:
      return SWdirec;
    case qtNEflag:
      return SEdirec;
    case qtSWflag:
      return NWdirec;
    default:
      return NEdirec;
    }
  }
  switch (quadrant) {
  case qtNWflag:
    return NEdirec;
  case qtNEflag:
    return NWdirec;
  case qtSWflag:
    return SEdirec;
  default:
    return SWdirec;
  }
}

// Classic neighbour finding by mirrored paths (H. Samet, "Neighbor finding techniques for
// images represented by quadtrees", 1982): climb to the nearest ancestor that holds both the
// cell and its neighbour, then climb down the mirror image of the path.
qtCell
qtFindNbr(qtCell root, qtCell cell, int level, qtDirec search_dir, int *nbr_level)
{
  if (search_dir != Ndirec && search_dir != Sdirec && search_dir != Edirec && search_dir != Wdirec)
    return nullptr;
  if (!cell || cell == root)
    return nullptr;
  const qtAxis axis = (search_dir == Ndirec || search_dir == Sdirec) ? EW_AXIS : NS_AXIS;
  lstHandle path = path_list();

  qtCell cur = cell;
  for (;;) {
    qtFlag flag;
    qtCell parent = qtParent(cur, &flag);
    if (!parent) // the cell does not lie below root
      return nullptr;
    lstINSERT(path, reinterpret_cast<lstPtr>(&flag), lstFIRST(path));
    if (stops_ascent(search_dir, flag)) {
      cur = parent;
      break;
    }
    if (parent == root)
      return nullptr;
    cur = parent;
  }

  while (lstSIZE(path) > 0 && !qtLeaf(cur)) {
    lstPtr data;
    lstRETRIEVE(path, lstFIRST(path), &data);
    const qtFlag flag = *reinterpret_cast<qtFlag *>(data);
    lstDELETE(path, lstFIRST(path));
    cur = child_at(cur, qtMirror(axis, flag));
  }
  *nbr_level = level - lstSIZE(path);
  return cur;
}

qtCell
qtFindCell(const g2dPt *pt, qtCell cell, g2dPt *origin, float *size)
{
  g2dPt corner = *origin;
  float edge = *size;
  while (!qtLeaf(cell)) {
    edge *= 0.5f;
    const bool east = pt->x >= corner.x + edge;
    const bool north = pt->y >= corner.y + edge;
    if (east)
      corner.x += edge;
    if (north)
      corner.y += edge;
    cell = north ? (east ? cell->NE : cell->NW) : (east ? cell->SE : cell->SW);
  }
  *origin = corner;
  *size = edge;
  return cell;
}

void
qtEnforceSmallerThanGivenSize(qtCell cell, const float *cell_size, const float *given_size)
{
  // A size of zero or below (or not a number) could never be reached: the division would not
  // end before memory did.
  if (!(*given_size > 0.0f) || *given_size >= *cell_size)
    return;
  qtDivide(cell);
  const float half = *cell_size * 0.5f;
  qtEnforceSmallerThanGivenSize(cell->NW, &half, given_size);
  qtEnforceSmallerThanGivenSize(cell->NE, &half, given_size);
  qtEnforceSmallerThanGivenSize(cell->SW, &half, given_size);
  qtEnforceSmallerThanGivenSize(cell->SE, &half, given_size);
}

void
qtRefineToGivenLevelDiff(qtCell root, qtCell cell, int level, int max_diff)
{
  // Below 0 even neighbours of the same size would have to be divided, without end.
  if (max_diff < 0)
    max_diff = 0;
  if (!qtLeaf(cell)) {
    qtRefineToGivenLevelDiff(root, cell->NW, level + 1, max_diff);
    qtRefineToGivenLevelDiff(root, cell->NE, level + 1, max_diff);
    qtRefineToGivenLevelDiff(root, cell->SW, level + 1, max_diff);
    qtRefineToGivenLevelDiff(root, cell->SE, level + 1, max_diff);
    return;
  }
  // All four neighbours are found before any is divided; a division below may divide one of
  // the others, hence the leaf test at the time of use.
  qtCell nbr[4]; // N, S, E, W: the order of the divisions
  int nbr_level[4] = {0, 0, 0, 0};
  nbr[0] = qtFindNbr(root, cell, level, Ndirec, &nbr_level[0]);
  nbr[1] = qtFindNbr(root, cell, level, Sdirec, &nbr_level[1]);
  nbr[3] = qtFindNbr(root, cell, level, Wdirec, &nbr_level[3]);
  nbr[2] = qtFindNbr(root, cell, level, Edirec, &nbr_level[2]);
  // One division brings a neighbour one level closer; when it was coarser by more than
  // max_diff + 1 levels the new neighbour across that side must be divided in its turn, or the
  // cell would stay unbalanced wherever no later leaf happens to touch the same neighbour.
  constexpr qtDirec dirs[4] = {Ndirec, Sdirec, Edirec, Wdirec};
  for (int k = 0; k < 4; ++k) {
    qtCell n = nbr[k];
    int n_level = nbr_level[k];
    while (n && qtLeaf(n) && level - n_level > max_diff) {
      qtDivide(n);
      qtRefineToGivenLevelDiff(root, n, n_level, max_diff);
      n = qtFindNbr(root, cell, level, dirs[k], &n_level);
    }
  }
}

void
qtFreeSelf(qtCell cell)
{
  if (!cell)
    return;
  if (!qtLeaf(cell)) {
    qtFreeSelf(cell->NW);
    qtFreeSelf(cell->NE);
    qtFreeSelf(cell->SW);
    qtFreeSelf(cell->SE);
  }
  utl_free(cell);
}

void
qtError(const char *err_msg)
{
  utl_echo_printf("\nERROR: %s\n", err_msg ? err_msg : "");
  utl_echo_printf("   (program exiting with error status)");
  std::exit(1);
}
