#ifndef GBL_GROUP_H
#define GBL_GROUP_H

// Groups of the model: a new active group, faces added to it, and the clean-up of lists whose
// entities have been freed.

#include "Gbl/gbl_collect.h"
#include "Red/red_collect.h"

/// Drops from every group the list elements that are null or whose entity lies free in its
/// pool (a negative id through the installed geometry-level look-up), closing the gaps in list
/// order and lowering the counts; a list left empty loses its array. Without a look-up only
/// null elements go.
void gbl_group_rebuild(void);

/// Makes a group named "group_%d" (the number of groups plus 1) with empty lists and makes it
/// the active group; when the table refuses the name nothing changes.
void gbl_new_group(void);
/// Appends to the active group each collected face it lacks and that face's crack mate, in
/// collection order; nothing without an active group. Marks the model changed.
void gbl_add_face_group(gblFaceCollection *faces);

/// The group page's commands: a new named group, the active group chosen from a list, the
/// collected region, edges or vertices added to the active group, the collected entities taken
/// out of it, the active group deleted, and its entities highlighted.
void gbl_create_group(void);
void gbl_select_group(void);
void gbl_add_region_group(RegData *reg);
void gbl_add_edge_group(gblEdgeCollection *edges);
void gbl_add_vert_group(gblVtCollection *verts);
void gbl_delete_region_group(RegData *reg);
void gbl_delete_face_group(gblFaceCollection *faces);
void gbl_delete_edge_group(gblEdgeCollection *edges);
void gbl_delete_vert_group(gblVtCollection *verts);
void gbl_delete_group(void);
void gbl_display_group(void);

#endif
