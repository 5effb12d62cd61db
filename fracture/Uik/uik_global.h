#ifndef UIK_GLOBAL_H
#define UIK_GLOBAL_H

// The interaction kernel's process-wide hooks, through which every caller reaches the user.

#include <cstdio>

/// Process-wide hooks of the interaction kernel. Every caller reaches the user through the
/// hooks of `uikglobal`, never by a function's name, so that the interactive program, the
/// modeler and the batch modes share the callers.

/// Message codes of the message hook.
enum MsgCode : int { Info = 0, Caution = 1, Error = 2, cLear = 3 };

using UikGblHelp = void (*)();
using UikGblConfirm = void (*)(void (*function)(void *), void *data);
using UikGblError = void (*)(const char *error_text);
using UikGblMessage = void (*)(MsgCode code, const char *text);

struct UikGlobalStuff {
  char global_help_flag;
  void *global_help_data;
  FILE *help_fd;
  UikGblHelp global_help; ///< null until the interface installs it
  unsigned confirm_flag;
  UikGblConfirm gbl_confirm; ///< null until the interface installs it
  void *confirm_queue;
  UikGblError gbl_error;     ///< null until the interface installs it
  UikGblMessage gbl_message; ///< initially uik_echo_message
  void *message_private;
};

extern UikGlobalStuff uikglobal;

/// The message hook in place until the interface installs its own: prints the text followed by
/// a line break by the echo rule, one line a call, for every code.
void uik_echo_message(MsgCode code, const char *text);

#endif
