#ifndef MEN_INT_H
#define MEN_INT_H

// What the table files of the menus share: the shapes of their command and option records.

#include "Ugn/ugn_hooks.h"
#include "Uik/uik_interp.h"

namespace men {

/// A command record of n arguments (args null for none) with the interrupt hooks.
constexpr UikCommandRec
command(unsigned n, CmdApplFunc appl, const char *print_name, const ColRec *args)
{
  return UikCommandRec{{Command}, n, appl, SetupIntrpts, CancelIntrpts, print_name, nullptr, args};
}

/// The title option's command: no function, no argument.
constexpr UikCommandRec
title(const char *print_name)
{
  return command(0, nullptr, print_name, nullptr);
}

/// An option bound to the record, with its availability and popup list (both may be null).
constexpr UikOptionRec
option(UikObject binding, UikAvailPred avail, const char *label, char **popup = nullptr)
{
  return UikOptionRec{binding, avail, label, nullptr, popup};
}

/// A menu record with its page hooks.
constexpr UikClusterRec
menu(unsigned n,
     UikPageHook buildup,
     UikPageHook teardown,
     UikCmdBuildupHook cmd_buildup,
     const char *print_name,
     UikOptionRec *const *opts)
{
  return UikClusterRec{{Cluster},   n,       buildup,    teardown, MenuRealize, MenuDestroy,
                       cmd_buildup, nullptr, print_name, nullptr,  opts};
}

/// The call adapter of an option that collects nothing for a function of one int whose 2 means
/// cancel: the function runs with 0, so that it proceeds.
template <auto F>
int
no_value(const Argument *, int)
{
  return F(0) ? 1 : 0;
}

/// The argument record of a popup index.
extern ColDynamicRec popup_index;

} // namespace men

#endif
