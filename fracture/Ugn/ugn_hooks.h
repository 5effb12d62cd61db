#ifndef UGN_HOOKS_H
#define UGN_HOOKS_H

// The glue between the interpreters and the widget set: the message area and the error hook,
// the interrupt menu of a running command, and menu records realized as menu widgets.
// A program links either these message hooks or the headless ones of the host layer.

#include <X11/Intrinsic.h>

#include "Uik/uik_global.h"
#include "Uik/uik_interp.h"
#include "Xtk/command.h"

/// Message hook: appends the text to the message area (created on the first call at the lower
/// left of the layout manager) and colours every line by the code; cLear empties it. While
/// batch_run is set no widget is made and the text is printed by the echo rule instead.
void GblMessage(MsgCode code, const char *message);
/// Error hook: a modal "This menu is already active" box until it is acknowledged.
void GblError(const char *error_text);
/// Help-mode switch "GlobalHelp" (not used by the program).
void GblHelp(void);
/// Queues a confirmation and pops up the layout manager's "Confirm" notice (not used by the
/// program).
void GblConfirm(void (*function)(void *), void *data);

/// The record of one command's interrupt menu.
struct IntrptStuff {
  Widget intrpt_menu;
  UikIntrptFunc rubout_func;
  UikIntrptFunc quit_func;
  UikIntrptFunc help_func;
  void *client_data;
};

/// Shows the interrupt menu "commandInterupt" (Rubout, Quit, Help); its record goes into
/// *intrpt_data and is released by CancelIntrpts.
void SetupIntrpts(UikIntrptFunc rubout_func,
                  UikIntrptFunc quit_func,
                  UikIntrptFunc help_func,
                  void *client_data,
                  void **intrpt_data);
/// Destroys the interrupt menu and releases its record.
void CancelIntrpts(void **intrpt_data);
/// The interrupt menu's callback: button 0 Rubout, 1 Quit, 2 Help.
void IntrptCallback(Widget w, XtPointer client_data, XtPointer call_data);

/// The record kept in a menu frame's realize_data.
struct MenuRealizeRec {
  Widget menu;
  UikClsterActionProc action;
  void *data;
};

/// The realize hook of every menu record: build 1 makes the managed menu widget "menu"; build 0
/// only hands the new availability to it.
void MenuRealize(char **strings,
                 char *avail,
                 void **realize_data,
                 UikClsterActionProc action,
                 void *data,
                 unsigned sub_opt_flag,
                 char ***sub_opt_list,
                 int build);
/// The destroy hook of every menu record: the widget and the record go.
void MenuDestroy(void **realize_data);
/// The callback of the menu widgets: the action with the option and the popup entry.
void MenuClsterCallback(Widget w, XtPointer client_data, XtPointer call_data);

/// Adds the "Model" dialog and the "Display" pulldown to the modelling window w.
void MakeModelingWindowMenus(Widget w);

#endif
