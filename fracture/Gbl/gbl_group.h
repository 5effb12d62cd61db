#ifndef GBL_GROUP_H
#define GBL_GROUP_H

/// Drops from every group the list elements that are null or whose entity lies free in its
/// pool (a negative id through the installed geometry-level look-up), closing the gaps in list
/// order and lowering the counts; a list left empty loses its array. Without a look-up only
/// null elements go.
void gbl_group_rebuild(void);

#endif
