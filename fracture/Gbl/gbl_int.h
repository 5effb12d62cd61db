#ifndef GBL_INT_H
#define GBL_INT_H

// Shared by the files of the command layer only.

/// Selections of the group and cohesive-surface pages (-1 when none is selected); kept with the
/// program state because every reset clears them.
struct GblPageSelection {
  int active_group_num;
  int active_cohsurf_num;
};

extern GblPageSelection gbl_page_selection;

#endif
