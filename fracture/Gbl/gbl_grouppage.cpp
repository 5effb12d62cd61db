// The group page: its hooks, the list window of the active group, new groups named in a
// dialog, the active group chosen from a list, groups deleted, and the highlight of the active
// group with its Finish button.
#include "Gsw/gsw_tdg.h"

#include "Dgb/dgb_value.h"
#include "Gas/gas_group.h"
#include "Gbl/gbl_group.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Gsw/gsw_Hilight.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

#include <cstdio>
#include <cstring>

namespace {

// set_group_levels makes this page number active and gbl_bldup_groupcmd compares the active page
// with it, so both must use the same value or the levels would be set again at every command.
constexpr int kGroupPage = 22;
constexpr int kGeoObject = 0;
// Room for one text with its terminating null: a window line, the preset name or a name in the
// scrolled list. snprintf cuts longer texts to 31 characters.
constexpr int kLineRoom = 32;
// Where the list window stands, from the layout manager's left and top edges.
constexpr int kBoxX = 950, kBoxY = 100;

/// The page's state: the list window and the group highlight.
struct GroupPage {
  int box_setup;            ///< 1 while the list window exists
  void *group_box_handle;   ///< the list window's handle
  char lines[5][kLineRoom]; ///< the window's lines
  char *line_ptrs[6];       ///< the lines and a terminating null
  TdgSegment segGroup;      ///< the group highlight, or null
  void *finish_dataGroup;   ///< its Finish button, or null
  int chosen;               ///< the position last chosen in the group list
};
GroupPage page = {0, nullptr, {}, {}, nullptr, nullptr, -1};

char group_box_title[] = "Current Group";
char name_label[] = "Group Name:";

/// The active group's record, or false when there is none.
bool
active_group(gasGroup *group)
{
  // The sign is tested first so that -1, which stands for no selection, does not reach the group
  // look-up.
  const int key = gbl_page_selection.active_group_num;
  return key >= 0 && gas_GetGroup(key, group);
}

// Writes the five lines into the page's own storage, so the pointers handed to SetupList and
// ModifyList still hold after the return. Without an active group, or with a group that has no
// handle, the four counts read 0.
void
fill_lines()
{
  gasGroup group{};
  const groupHandle *g = nullptr;
  if (active_group(&group)) {
    std::snprintf(page.lines[0], kLineRoom, "%s", group.name);
    g = group.handle;
  } else {
    std::snprintf(page.lines[0], kLineRoom, "none selected");
  }
  std::snprintf(page.lines[1], kLineRoom, "# of Faces: %d", g ? g->num_face : 0);
  std::snprintf(page.lines[2], kLineRoom, "# of Edges: %d", g ? g->num_edge : 0);
  std::snprintf(page.lines[3], kLineRoom, "# of Vertices: %d", g ? g->num_vert : 0);
  std::snprintf(page.lines[4], kLineRoom, "# of Regions: %d", g ? g->num_reg : 0);
  for (int i = 0; i < 5; i++)
    page.line_ptrs[i] = page.lines[i];
  // The window calls get no line count, so this null marks the end of the list.
  page.line_ptrs[5] = nullptr;
}

// Both the page build-up and the command entry call this; setting the hooks twice changes nothing.
// The lambda captures nothing and therefore converts to the plain function pointer that the view
// holds, supplying the argument OffHilightingGroup ignores.
void
install_view()
{
  gbl_group_view.refresh = gbl_listbox_group;
  gbl_group_view.off_highlight = [] { OffHilightingGroup(nullptr); };
}

bool
model_loaded()
{
  return gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) == 0;
}

void
set_group_levels()
{
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  gbl_vldrcurr(SET_SURFTYPE, GEO, 0);
  gbl_vldrcurr(SET_ACTIVE_PAGE, kGroupPage, 0);
}

} // namespace

void
gbl_listbox_group(void)
{
  // This function is also the refresh hook, which can be called while the page is down; the flag
  // keeps such a call from opening the window.
  if (!gbl_group_view.box_display)
    return;
  fill_lines();
  if (!page.box_setup) {
    SetupList(kBoxX, kBoxY, group_box_title, page.line_ptrs, &page.group_box_handle);
    page.box_setup = 1;
  } else {
    ModifyList(page.line_ptrs, &page.group_box_handle);
  }
}

void
gbl_bldup_grouppage(void)
{
  install_view();
  if (model_loaded()) {
    gsw_UpdateDisplayableObject(kGeoObject);
    set_group_levels();
  }
  // The flag must be raised before the call, because gbl_listbox_group returns at once while it is
  // 0.
  gbl_group_view.box_display = 1;
  gbl_listbox_group();
}

int
gbl_trdwn_grouppage(void)
{
  OffHilightingGroup(nullptr);
  // Lowered so that a later call through the refresh hook, which stays installed, does not bring
  // the window back.
  gbl_group_view.box_display = 0;
  if (page.box_setup) {
    CancelList(&page.group_box_handle);
    page.group_box_handle = nullptr;
    page.box_setup = 0;
  }
  return 1;
}

int
gbl_avail_grouppage(void)
{
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) == 1 || gbl_vldrcurr(TST_OPEN_MODEL, 0, 0) == 1 ||
      gbl_vldrcurr(TST_GEO_DNGFACES, 0, 0) == 1 || gbl_vldrcurr(TST_GEO_DNGEDGES, 0, 0) == 1)
    return 0;
  return 1;
}

void
gbl_bldup_groupcmd(void)
{
  install_view();
  gsw_UpdateDisplayableObject(kGeoObject);
  if (gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0) != kGroupPage)
    set_group_levels();
}

// Turns a list position into the key the group table works with. The -1 of a cancelled GroupList
// falls out of range and comes back as -1, so callers can pass that result straight in and test
// just the key.
int
gbl_group_key_at_position0(int position)
{
  int num = 0;
  gas_GetNumGroup(&num);
  if (position < 0 || position >= num)
    return -1;
  int key = -1;
  if (!gas_GetGroupnumGroup(position, &key))
    return -1;
  return key;
}

void
gbl_create_group(void)
{
  int num = 0;
  gas_GetNumGroup(&num);
  char preset[kLineRoom];
  // With three groups in the table the dialog opens with "group_4".
  std::snprintf(preset, sizeof preset, "group_%d", num + 1);
  dgbName dialog{preset, name_label};
  if (!DgbBlockingName(&dialog) || !dialog.name)
    return;
  gasGroup group{};
  int key = -1;
  if (gas_NewGroup(dialog.name, &group, &key) != 1)
    return;
  gbl_page_selection.active_group_num = key;
  gbl_listbox_group();
}

int
GroupList(void)
{
  int num = 0;
  gas_GetNumGroup(&num);
  if (num <= 0)
    return -1;
  // One pointer more than there are groups, zeroed by the allocation, so that the list handed to
  // BlockingScrollList ends in a null.
  auto **names = static_cast<char **>(utl_calloc(size_t(num) + 1, sizeof(char *)));
  int n = 0;
  int key;
  if (gas_GetFirstGroup(&key)) {
    do {
      char *name = nullptr;
      // In a do-while loop, continue jumps to the condition, so the next key is still fetched and
      // the loop moves on.
      if (n >= num || !gas_GetGroupName(key, &name))
        continue;
      names[n] = static_cast<char *>(utl_calloc(kLineRoom, 1));
      std::snprintf(names[n], kLineRoom, "%s", name ? name : "");
      n++;
    } while (gas_GetNextGroup(&key));
  }
  const int chosen = BlockingScrollList(names);
  for (int i = 0; i < n; i++)
    utl_free(names[i]);
  utl_free(names);
  // A position outside the names shown counts as cancelled.
  return chosen >= 0 && chosen < n ? chosen : -1;
}

int
gbl_group_SelectEntry(int *item)
{
  page.chosen = GroupList();
  if (item)
    *item = page.chosen;
  return page.chosen;
}

void
gbl_select_group(void)
{
  const int key = gbl_group_key_at_position0(GroupList());
  if (key < 0)
    return;
  gbl_page_selection.active_group_num = key;
  gbl_listbox_group();
}

void
gbl_delete_group(void)
{
  const int p = GroupList();
  const int key = gbl_group_key_at_position0(p);
  if (key < 0)
    return;
  // The successor is looked up before the deletion, while the positions still match the list the
  // user saw. With three groups, deleting position 1 activates position 2, deleting position 2
  // activates position 1, and deleting a sole group leaves -1.
  if (key == gbl_page_selection.active_group_num) {
    OffHilightingGroup(nullptr);
    int num = 0;
    gas_GetNumGroup(&num);
    if (p + 1 < num)
      gbl_page_selection.active_group_num = gbl_group_key_at_position0(p + 1);
    else if (p > 0)
      gbl_page_selection.active_group_num = gbl_group_key_at_position0(p - 1);
    else
      gbl_page_selection.active_group_num = -1;
  }
  gas_DeleteGroup(key);
  gbl_listbox_group();
}

// Serves as the Finish button's callback as well as a direct call, and does nothing when no
// highlight is up. Without a drawing context the segment cannot be released through it, so just
// the pointer is dropped.
void
OffHilightingGroup(void *)
{
  if (page.segGroup) {
    if (ctx) {
      TdgOffSegment(ctx, page.segGroup);
      TdgFreeSegment(ctx, page.segGroup);
    }
    page.segGroup = nullptr;
  }
  if (page.finish_dataGroup)
    CancelFinish(&page.finish_dataGroup);
  page.finish_dataGroup = nullptr;
}

void
gbl_display_group(void)
{
  gasGroup group{};
  if (!active_group(&group) || !group.handle)
    return;
  // The previous highlight has to go before page.segGroup is overwritten, or its segment and
  // button could no longer be reached.
  OffHilightingGroup(nullptr);
  if (!ctx)
    return;
  // The highlight calls below draw into the segment that is open, so they must stay between this
  // call and TdgCloseSegment.
  TdgSegment seg = TdgOpenSegment(ctx, nullptr);
  if (!seg)
    return;
  const groupHandle *g = group.handle;
  if (g->num_vert > 0)
    gsw_hilite_vts(g->num_vert, g->verts);
  if (g->num_edge > 0)
    gsw_hilite_edges(g->num_edge, g->edges);
  if (g->num_face > 0)
    gsw_hilite_faces(g->num_face, g->faces);
  for (int i = 0; i < g->num_reg; i++)
    gsw_hilite_region(GEO, g->regions[i]);
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, seg);
  page.segGroup = seg;
  SetupFinish(OffHilightingGroup, nullptr, &page.finish_dataGroup);
}

// Opens no segment and records nothing in the page state, so OffHilightingGroup does not remove
// what is drawn here; that is up to the owner of the open segment.
void
gbl_display_group_faces(int group_num)
{
  gasGroup group{};
  if (group_num == -1 || !gas_GetGroup(group_num, &group) || !group.handle)
    return;
  if (group.handle->num_face > 0)
    gsw_hilite_faces(group.handle->num_face, group.handle->faces);
}
