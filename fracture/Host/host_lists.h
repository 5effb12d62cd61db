#ifndef HOST_LISTS_H
#define HOST_LISTS_H

// The list windows, the modal scrolled list and the name dialog of a host without a user
// interface: a list window keeps copies of its lines, the scrolled list answers a preset
// position, the name dialog accepts with a preset name or the caller's. Library fr_host_lists;
// a program links it or the interface (fr_ugn, fr_dgb), never both.

/// What the stand-ins hold and were asked.
struct HostListRecord {
  int windows;          ///< list windows shown and not cancelled
  int setups, modifies; ///< SetupList and ModifyList calls
  int x, y;             ///< where the last window was put
  char title[40];       ///< its title
  char lines[8][40];    ///< its lines, at most eight
  int n_lines;          ///< how many
  int scroll_lists;     ///< BlockingScrollList calls
  char offered[16][40]; ///< the entries the last one offered, at most sixteen
  int n_offered;
  int names;            ///< DgbBlockingName calls
  char name_prompt[40]; ///< the prompt of the last one
  char name_preset[40]; ///< the name it was shown
};
extern HostListRecord host_lists;

/// The position the scrolled lists answer from now on (-1: cancelled, the initial state).
void host_scroll_list_answer(int position);
/// The name dialogs accept with this name (null: the name shown) or cancel (accept 0).
void host_name_answer(int accept, const char *name);
/// Forgets every window and answer.
void host_lists_reset(void);

#endif
