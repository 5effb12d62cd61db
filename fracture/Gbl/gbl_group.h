#ifndef GBL_GROUP_H
#define GBL_GROUP_H

// Groups of the model and the group page: a new active group, regions, faces, edges and
// vertices (with their crack mates) added to it and taken out of it, entities taken out of
// every group, the clean-up of lists whose entities have gone, and the page's hooks, commands
// and list window of the active group.

#include "Gbl/gbl_collect.h"
#include "Red/red_collect.h"

/// What the group services tell the page: box_display is 1 while the page shows its list
/// window; refresh redraws that window and off_highlight removes the group highlight (each
/// null while the page has not set it).
struct GblGroupView {
  int box_display;
  void (*refresh)(void);
  void (*off_highlight)(void);
};
extern GblGroupView gbl_group_view;

/// Drops from every group the list elements that are null or whose entity lies free in its
/// pool (a negative id through the installed geometry-level look-up), closing the gaps in list
/// order and lowering the counts; a list left empty loses its array. Without a look-up only
/// null elements go. The list window is refreshed.
void gbl_group_rebuild(void);

/// Makes a group named "group_%d" (the number of groups plus 1) with empty lists and makes it
/// the active group, without dialog or window refresh; when the table refuses the name nothing
/// changes.
void gbl_new_group(void);

/// Add to the active group (nothing without one): the region when absent; each collected face,
/// edge or vertex when absent and then its crack mate when absent, in collection order. The
/// group highlight goes, the list window is refreshed and the model marked changed.
void gbl_add_region_group(RegData *reg);
void gbl_add_face_group(gblFaceCollection *faces);
void gbl_add_edge_group(gblEdgeCollection *edges);
void gbl_add_vert_group(gblVtCollection *verts);
/// Take out of the active group (nothing without one or when its list of the kind is empty):
/// the first element equal to the region; every element equal to a collected entity and, while
/// that entity is alive, to its crack mate. The rest keep their order; an emptied list loses
/// its array. Refreshed and marked changed as the additions.
void gbl_delete_region_group(RegData *reg);
void gbl_delete_face_group(gblFaceCollection *faces);
void gbl_delete_edge_group(gblEdgeCollection *edges);
void gbl_delete_vert_group(gblVtCollection *verts);
/// The collected entities and their crack mates taken out of every group; the active group
/// stays active and the list window is refreshed once.
void gbl_group_del_gv(gblVtCollection *verts);
void gbl_group_del_ge(gblEdgeCollection *edges);
void gbl_group_del_gf(gblFaceCollection *faces);

// ---- The group page (the list window, the name dialog, the group list and the highlight
// come from the program's interface or a host's stand-ins) ----

/// Page build-up: on a model, the geometry level for display, picks and surfaces and the group
/// page made active; in any case the list window shown.
void gbl_bldup_grouppage(void);
/// Page tear-down: the highlight and the list window removed; 1.
int gbl_trdwn_grouppage(void);
/// 1 unless the model is empty, open, or has dangling geometry-level faces or edges.
int gbl_avail_grouppage(void);
/// Command entry: the geometry level's display object current, and the page's levels and page
/// set again when another page is active.
void gbl_bldup_groupcmd(void);
/// Shows or refreshes the list window "Current Group" while the page shows it.
void gbl_listbox_group(void);
/// A new group named in the name dialog (preset "group_%d", the number of groups plus 1),
/// made active; Cancel or a name in use change nothing.
void gbl_create_group(void);
/// The group names in key order in the modal scrolled list: the position chosen (from 0), or
/// -1 when cancelled or without groups.
int GroupList(void);
/// The group chosen in the list becomes the active group.
void gbl_select_group(void);
/// The group chosen in the list is deleted; when it was active, the next one in the list
/// becomes active, else the one before, else none.
void gbl_delete_group(void);
/// Highlights the active group's vertices, edges, faces and regions in a segment of its own,
/// with a Finish button that removes it (OffHilightingGroup).
void gbl_display_group(void);
void OffHilightingGroup(void *unused);
/// Stores the position chosen in the group list in *item (-1 when cancelled); that position.
int gbl_group_SelectEntry(int *item);
/// Highlights the faces of the group of that key into the segment open now; -1 does nothing.
void gbl_display_group_faces(int group_num);
/// The key of the group at a 0-based list position; -1 for a position out of range.
int gbl_group_key_at_position0(int position);

#endif
