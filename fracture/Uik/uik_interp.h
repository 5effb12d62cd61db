#ifndef UIK_INTERP_H
#define UIK_INTERP_H

// The menu and command interpreters: the static records of menus, options, bind lists and
// commands, the runtime frames of open menus and running commands, and their operations.

#include <cstddef>
#include <cstdio>
#include <type_traits>
#include <utility>

#include "Col/col_interp.h"
#include "Uik/uik_argument.h"

/// Kind of a menu record and of a runtime frame: the first word of each.
enum UikType : int { Nulltype = 0, Command = 1, Cluster = 2, Remove = 3, BindList = 4 };

/// The first word shared by every menu record.
struct UikGenericRec {
  UikType type;
};
/// A bound record: a menu, a command, a bind list or the remove record.
using UikObject = UikGenericRec *;

/// The pick action a menu widget calls: the option, the menu's frame, the popup entry.
using UikClsterActionProc = void (*)(unsigned call_option, void *client_data, unsigned sub_option);
/// Build-up and tear-down of a page, called with the address of the frame's cluster_data.
using UikPageHook = void (*)(void **cluster_data);
/// Called before each command started from the menu, with the address of realize_data.
using UikCmdBuildupHook = void (*)(void **realize_data);
/// Makes (build 1) or updates (build 0, only the availability) the menu's widget.
using UikRealizeHook = void (*)(char **strings,
                                char *avail,
                                void **realize_data,
                                UikClsterActionProc action,
                                void *data,
                                unsigned sub_opt_flag,
                                char ***sub_opt_list,
                                int build);
/// Destroys the menu's widget, with the address of realize_data.
using UikDestroyHook = void (*)(void **realize_data);
/// Availability of an option, given its label: 1 available, 0 not.
using UikAvailPred = char (*)(const char *print_name);

struct UikOptionRec;

/// A menu: its hooks, the label cache the interpreter fills on the first opening, and its
/// options (option 0 is the title).
struct UikClusterRec : UikGenericRec {
  unsigned num_opts;
  UikPageHook buildup;
  UikPageHook teardown;
  UikRealizeHook realize;
  UikDestroyHook destroy;
  UikCmdBuildupHook cmd_buildup;
  char **opt_strings; ///< null in the record; filled on the first opening
  const char *print_name;
  const char *help_text;
  UikOptionRec *const *opts; ///< num_opts options
};
using UikCluster = UikClusterRec *;

/// One option of a menu.
struct UikOptionRec {
  UikObject binding;
  UikAvailPred avail;
  const char *print_name;
  const char *help_text;
  char **sub_options; ///< null, or the null-terminated popup list of the button
};

/// The records behind an option's popup list, one per entry in the same order, and their
/// number (which the popup list's length must equal).
struct UikBindListRec : UikGenericRec {
  UikObject *bind_list;
  unsigned num_binds;
};

/// Closes the menu it is picked in.
struct UikRemoveRec : UikGenericRec {};
/// The one remove record of the menu tables.
extern UikRemoveRec Return;

// Commands.

/// Calls the typed application function with the collected arguments; made by uik_appl<F>.
using CmdApplFunc = int (*)(const Argument *args, int n);
using UikIntrptFunc = void (*)(void *data);
using CmdSetupIntrpts = void (*)(UikIntrptFunc rubout_func,
                                 UikIntrptFunc quit_func,
                                 UikIntrptFunc help_func,
                                 void *client_data,
                                 void **intrpt_data);
using CmdCancelIntrpts = void (*)(void **intrpt_data);

/// One argument of a command: its collector (a prototype, a ColFixedRec or a ColDynamicRec)
/// and the command's own prompt for it (or null).
struct ColRec {
  ColGenericRec *col;
  const char *prompt;
};

/// A command: at most seven arguments, each gathered by its collector in turn.
struct UikCommandRec : UikGenericRec {
  unsigned num_prms;
  CmdApplFunc appl_func; ///< null for the title options
  CmdSetupIntrpts setup_intrpts;
  CmdCancelIntrpts cancel_intrpts;
  const char *print_name;
  const char *help_text;
  const ColRec *args; ///< num_prms argument pairs
};
using UikCommand = UikCommandRec *;
/// The command record kinds of the tables: the number of argument pairs is num_prms.
using DirectCommand = UikCommandRec;
using Command_1_Collectors = UikCommandRec;
using Command_2_Collectors = UikCommandRec;
using Command_3_Collectors = UikCommandRec;
using CommandDynamicArg = UikCommandRec;

/// The most arguments an application function receives.
constexpr unsigned kUikMaxArgs = 7;

// Runtime frames.

struct GenericFrame {
  UikType type;
  GenericFrame *parent;    ///< the frame this one was opened from; null for a root
  GenericFrame **childptr; ///< the parent's slot holding this frame; null for a root
};
using UikFrame = GenericFrame *;

/// An open menu.
struct ClsterFrame : GenericFrame {
  UikCluster cluster;
  char *avail_data; ///< one per option
  void *cluster_data;
  void *realize_data;
  GenericFrame **slots; ///< one per option: the menu or command opened from it, or null
};

/// A running command.
struct CmdFrame : GenericFrame {
  UikCommand command;
  unsigned param_cnt;
  unsigned param_cur; ///< 1-based number of the argument being collected; 0 before the first
  void *intrpt_data;
  GenericFrame *child; ///< never set
  int intrpts;         ///< 1 once the interrupt menu is shown
  int confirm;         ///< always 0
  unsigned sub_option;
  Argument *arg_list;        ///< param_cnt collected values
  ColGenericRec **collector; ///< param_cnt: the instance or record behind each value
};

// The menu interpreter.

/// Opens a menu; with a parent, childptr_hook is the parent's slot for the picked option.
/// 1 when opened, 0 when the slot was occupied.
int UikInterpClster(UikCluster cluster, UikFrame parent, GenericFrame **childptr_hook);
/// The pick callback handed to the realize hook.
void UikClsterAction(unsigned call_option, void *client_data, unsigned sub_option);
/// Closes a menu with everything opened from it; returns the slot it cleared (null for a root,
/// which is never closed).
GenericFrame **UikInterpRmv(UikFrame frame);
/// Removes a frame and, depth first, everything below it.
void UikRmvRec(UikFrame frame);
/// Closes one menu frame: tear-down, widget destroy, release.
void UikClsterRmv(ClsterFrame *frame);
/// Re-evaluates the availability of every open menu when the dynamic checks are on: the number
/// of roots, or 0 when they are off.
int UikAvailCheck(void);
void UikSetDynamicAvailChecks(int status);
/// In help mode, appends the help of a menu to the help file.
void UikClsterHelp(ClsterFrame *frame);
/// The application function of the cancel entries: nothing (bound as uik_appl<NoAction>).
int NoAction(void);
/// An option that is never available: 0 (bound as uik_avail<UnAvail>).
int UnAvail(void);
/// Tear-down of the first menu: ends the program with status 0 (bound as
/// uik_hook<trdwn_initpage>).
void trdwn_initpage(void);

// The command interpreter.

/// Starts a command; with a parent whose slot is occupied prints "Bad command childptr".
void UikInterpCmd(UikCommand command,
                  UikFrame parent,
                  GenericFrame **childptr_hook,
                  unsigned sub_option);
/// The continuation of every top-level collector of a command (data: the command frame).
void UikCmdContinuation(Argument arg, void *data);
/// Ends the collection and calls the application function.
void UikCmdConfirmed(void *data);
void UikCmdRubout(void *data);
void UikCmdQuit(void *data);
void UikCmdHelp(void *data);
/// Removal of a command frame from the menu tree: a command still collecting is quit.
void UikCmdRmv(CmdFrame *frame);

/// The help file "sys$output" of the working directory, opened for appending on first use and
/// kept in uikglobal; null when it cannot be opened.
FILE *uik_help_file(void);

// Accessors for the tests, not used by the program.

/// The root list of open menu frames and its length.
ClsterFrame *const *uik_test_roots(int *count);
/// The command frame started last, while it exists (collecting or running its function).
CmdFrame *uik_test_active_command(void);
/// Removes every root menu with everything below it, empties the root list and releases the
/// shared sub-option table.
void uik_test_close_roots(void);

// Adapters from typed functions to the hook shapes of the records.

namespace uik_detail {
template <typename T>
T
from_argument(Argument a)
{
  if constexpr (std::is_pointer_v<T>)
    return reinterpret_cast<T>(a);
  else {
    static_assert(std::is_integral_v<T> || std::is_enum_v<T>,
                  "an application function takes pointers, integers or enumerations");
    return static_cast<T>(a);
  }
}

template <typename R, typename... P> struct Appl {
  template <R (*F)(P...), size_t... I>
  static int call(const Argument *args, std::index_sequence<I...>)
  {
    if constexpr (std::is_void_v<R>) {
      F(from_argument<P>(args[I])...);
      return 0;
    } else {
      return static_cast<int>(F(from_argument<P>(args[I])...));
    }
  }
};

template <typename R, typename... P>
constexpr size_t
arity(R (*)(P...))
{
  return sizeof...(P);
}

template <auto F, typename R, typename... P>
int
appl_call(R (*)(P...), const Argument *args)
{
  return Appl<R, P...>::template call<F>(args, std::index_sequence_for<P...>{});
}
} // namespace uik_detail

/// The application function of a command record for the typed function F. F receives the
/// first arguments in order, each converted to its parameter type (a record's address, an int
/// for a popup index); a function of no parameters receives none. With fewer collected
/// arguments than F takes, F is not called and the adapter answers 0.
template <auto F>
int
uik_appl(const Argument *args, int n)
{
  constexpr size_t k = uik_detail::arity(F);
  if (n < 0 || size_t(n) < k)
    return 0;
  return uik_detail::appl_call<F>(F, args);
}

/// A page hook of a menu record for F, which takes no argument or the address it is given.
template <auto F>
void
uik_hook(void **data)
{
  if constexpr (std::is_invocable_v<decltype(F), void **>)
    F(data);
  else
    F();
}

/// An availability predicate for F, which takes the option label or nothing and answers
/// non-zero when the option is available.
template <auto F>
char
uik_avail(const char *print_name)
{
  if constexpr (std::is_invocable_v<decltype(F), const char *>)
    return F(print_name) ? 1 : 0;
  else
    return F() ? 1 : 0;
}

#endif
