// The command interpreter: a command's arguments gathered one after another by their
// collectors, Rubout, Quit and Help while collecting, and the call of the application function.
#include <cstdio>

#include "Uik/uik_global.h"
#include "Uik/uik_interp.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

namespace {

struct CmdState {
  CmdFrame *last_started; // for the tests' accessor; cleared when that frame goes
};
CmdState cmd = {nullptr};

// Only these two kinds are built by ColInterp and may be cast to Collector; for the others the
// frame holds the command's own record, which must not be destroyed.
bool
interactive(const ColGenericRec *c)
{
  ColType t = ColGetType(c);
  return t == Collectable || t == CollectOnce;
}

const ColObj *
prototype_of(const CmdFrame *f, unsigned k)
{
  return static_cast<const ColObj *>(f->command->args[k].col);
}

// Instantiates the collector of argument k (0-based) afresh into its place.
void
instantiate(CmdFrame *f, unsigned k)
{
  f->collector[k] =
      ColInterp(prototype_of(f, k), nullptr, UikCmdContinuation, f, f->command->args[k].prompt);
}

void
destroy_instance(CmdFrame *f, unsigned k)
{
  if (f->collector[k] && interactive(f->collector[k]))
    ColInterpDestroy(static_cast<Collector>(f->collector[k]), nullptr);
  f->collector[k] = nullptr;
}

void
free_frame(CmdFrame *f)
{
  // Empties the menu's slot so that the option can be picked again; UikCmdRmv has already cleared
  // both pointers when that menu is going away.
  if (f->parent && f->childptr)
    *f->childptr = nullptr;
  if (cmd.last_started == f)
    cmd.last_started = nullptr;
  utl_free(f->arg_list);
  utl_free(f->collector);
  utl_free(f);
}

void
cancel_intrpts(CmdFrame *f)
{
  if (!f->intrpts)
    return;
  // Cleared before the call, so a second or nested cancel does nothing.
  f->intrpts = 0;
  if (f->command->cancel_intrpts)
    f->command->cancel_intrpts(&f->intrpt_data);
}

const char *
text(const char *s)
{
  return s ? s : "";
}

} // namespace

void
UikInterpCmd(UikCommand command, UikFrame parent, GenericFrame **childptr_hook, unsigned sub_option)
{
  if (parent && (!childptr_hook || *childptr_hook)) {
    utl_echo_printf("Bad command childptr\n");
    return;
  }
  if (command->num_prms > kUikMaxArgs) {
    // Such a record could never call its function: refuse it before the user collects.
    char line[200];
    std::snprintf(line, sizeof line,
                  "The command \"%s\" has %u arguments, more than %u: not started",
                  text(command->print_name), command->num_prms, kUikMaxArgs);
    if (uikglobal.gbl_message)
      uikglobal.gbl_message(Error, line);
    return;
  }
  const unsigned n = command->num_prms;
  auto *f = static_cast<CmdFrame *>(utl_calloc(1, sizeof(CmdFrame)));
  // A title command has no arguments; one element is allocated so that the size is never zero.
  f->arg_list = static_cast<Argument *>(utl_calloc(n ? n : 1, sizeof(Argument)));
  f->collector = static_cast<ColGenericRec **>(utl_calloc(n ? n : 1, sizeof(ColGenericRec *)));
  f->type = Command;
  f->parent = parent;
  f->childptr = parent ? childptr_hook : nullptr;
  f->command = command;
  f->param_cnt = n;
  f->param_cur = 0;
  f->intrpts = 0;
  f->confirm = 0;
  f->sub_option = sub_option;
  // The slot is filled before collection starts, because the command may finish and free f inside
  // UikCmdContinuation; f must not be used after that call.
  if (parent)
    *childptr_hook = f;
  cmd.last_started = f;
  UikCmdContinuation(0, f);
}

void
UikCmdContinuation(Argument arg, void *data)
{
  auto *f = static_cast<CmdFrame *>(data);
  // Fixed and popup values loop on at once, while an interactive collector returns and re-enters
  // here with its value. For A, fixed, popup 3, B: the first call stops at A; A's delivery stores
  // arg_list[0], then the address and 3 in the same call, and stops at B with param_cur 4.
  for (;;) {
    if (f->param_cnt == 0) {
      UikCmdConfirmed(f);
      return;
    }
    // On the first entry nothing has been collected and arg is ignored.
    if (f->param_cur != 0)
      f->arg_list[f->param_cur - 1] = arg;
    if (f->param_cur == f->param_cnt) {
      UikCmdConfirmed(f);
      return;
    }
    f->param_cur += 1;
    const unsigned k = f->param_cur - 1;
    ColGenericRec *c = f->command->args[k].col;
    switch (ColGetType(c)) {
    case Collectable:
    case CollectOnce: {
      if (!f->intrpts) {
        f->intrpts = 1;
        if (f->command->setup_intrpts)
          f->command->setup_intrpts(UikCmdRubout, UikCmdQuit, UikCmdHelp, f, &f->intrpt_data);
      }
      instantiate(f, k);
      Collector inst = static_cast<Collector>(f->collector[k]);
      // Set-up may already have ended the collection: 0 delivers the value, -1 quits. Either can
      // free f, so nothing follows but the return.
      if (collector_status == 0)
        ColFinish(inst);
      else if (collector_status == -1)
        ColQuit(inst);
      return;
    }
    case FixedValue:
      f->collector[k] = c;
      arg = reinterpret_cast<Argument>(ColFixedValue(c));
      continue;
    case DynamicValue:
      f->collector[k] = c;
      arg = f->sub_option;
      continue;
    default:
      return;
    }
  }
}

void
UikCmdConfirmed(void *data)
{
  auto *f = static_cast<CmdFrame *>(data);
  if (f->param_cur != f->param_cnt) {
    utl_echo_printf("Parameter Error\n");
    return;
  }
  // Moves param_cur past param_cnt, which marks the function as running: Rubout, Quit and Help
  // then leave the frame alone, and it is freed only below.
  f->param_cur += 1;
  if (f->param_cnt > 0)
    cancel_intrpts(f);
  if (f->command->appl_func && f->param_cnt <= kUikMaxArgs)
    f->command->appl_func(f->arg_list, int(f->param_cnt));
  // arg_list holds addresses of the collected records, so the collectors go only after the
  // function has returned.
  for (unsigned k = 0; k < f->param_cnt; ++k)
    destroy_instance(f, k);
  free_frame(f);
  UikAvailCheck();
}

void
UikCmdRubout(void *data)
{
  auto *f = static_cast<CmdFrame *>(data);
  if (f->param_cur == 0 || f->param_cur > f->param_cnt)
    return;
  const unsigned cur = f->param_cur - 1;
  if (!interactive(f->collector[cur]))
    return;
  // Non-zero when the argument had something picked: then it alone starts again, otherwise
  // collection steps back.
  int had = ColInterpDisarm(static_cast<Collector>(f->collector[cur]));
  f->collector[cur] = nullptr;
  if (had || cur == 0) {
    instantiate(f, cur);
    return;
  }
  // CollectOnce, fixed and popup arguments are passed over. From B in A, fixed, popup, once, B the
  // walk ends at k = 0 and param_cur becomes 1.
  for (unsigned k = cur; k-- > 0;) {
    if (ColGetType(f->command->args[k].col) != Collectable)
      continue;
    // The arguments after it are collected again in order: the finished collectors passed
    // over go with their records now, else they would stay behind unreachable.
    for (unsigned j = k; j < cur; ++j)
      destroy_instance(f, j);
    f->param_cur = k + 1;
    instantiate(f, k);
    return;
  }
  instantiate(f, cur);
}

void
UikCmdQuit(void *data)
{
  auto *f = static_cast<CmdFrame *>(data);
  // A command past its collection runs its function, which frees the frame itself.
  if (f->param_cur > f->param_cnt)
    return;
  cancel_intrpts(f);
  if (f->param_cur >= 1 && f->param_cur <= f->param_cnt) {
    const unsigned cur = f->param_cur - 1;
    if (f->collector[cur] && interactive(f->collector[cur]))
      ColInterpDisarm(static_cast<Collector>(f->collector[cur]));
    f->collector[cur] = nullptr;
    // The current instance was disarmed above; the earlier ones had finished and are destroyed
    // instead.
    for (unsigned k = 0; k < cur; ++k)
      destroy_instance(f, k);
  }
  free_frame(f);
}

void
UikCmdHelp(void *data)
{
  auto *f = static_cast<CmdFrame *>(data);
  FILE *file = uik_help_file();
  if (!file || f->param_cur == 0 || f->param_cur > f->param_cnt)
    return;
  ColGenericRec *c = f->collector[f->param_cur - 1];
  if (c && interactive(c))
    ColInterpHelp(static_cast<Collector>(c), file);
  std::fprintf(file, "\nThis collector was called to get argument number %u of the %s\n\n",
               f->param_cur, text(f->command->print_name));
  std::fprintf(file, "%s\n\n", text(f->command->help_text));
  // Goes from the innermost opener to the root; the type word decides which frame type the cast
  // may assume.
  for (GenericFrame *a = f->parent; a; a = a->parent) {
    const char *name = "", *help = "";
    if (a->type == Cluster) {
      UikCluster m = static_cast<ClsterFrame *>(a)->cluster;
      name = text(m->print_name);
      help = text(m->help_text);
    } else if (a->type == Command) {
      UikCommand m = static_cast<CmdFrame *>(a)->command;
      name = text(m->print_name);
      help = text(m->help_text);
    }
    std::fprintf(file, "This was called by the %s\n\n", name);
    std::fprintf(file, "%s\n\n", help);
  }
  // The stream stays open, so the text is flushed for readers of the file.
  std::fflush(file);
}

void
UikCmdRmv(CmdFrame *frame)
{
  if (frame->param_cur >= 1 && frame->param_cur <= frame->param_cnt) {
    UikCmdQuit(frame);
    return;
  }
  // A command running its function goes on alone: its menu's slot is about to go.
  frame->parent = nullptr;
  frame->childptr = nullptr;
}

CmdFrame *
uik_test_active_command(void)
{
  // Null also when an older command is still collecting after a newer one ended.
  return cmd.last_started;
}
