// The list-choice collectors of the attribute commands: one pattern, five lists.
#include "Col/col_lists.h"

#include "Gbl/gbl_sim.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"

namespace {

// The private record of one choice, passed between the operations as arg_data. list_setup creates
// and fills it, list_contin reads it, and list_disarm or list_destroy frees it.
struct ColListData {
  ColContinFunc contin_func;
  ColClosure *client_contin;
  int list_item;
};

void
say(const char *text)
{
  // A null text is skipped, so list_prompt can pass on the dyn_prompt of a command that has none.
  if (uikglobal.gbl_message && text)
    uikglobal.gbl_message(Info, text);
}

void
list_prompt(const char *prompt_string, void **, const char *dyn_prompt)
{
  say(dyn_prompt);
  say(prompt_string);
}

void
list_off_prompt(const char *, void **)
{}

// Stands for both echo and off_echo in member: nothing is drawn, so there is nothing to withdraw.
void
list_echo(Argument, void **)
{}

void
list_contin(void *arg_data)
{
  auto *p = static_cast<ColListData *>(arg_data);
  if (!p)
    return;
  // The result is a separate block from the record, because list_destroy releases the two
  // independently.
  auto *item = static_cast<int *>(utl_calloc(1, sizeof(int)));
  *item = p->list_item;
  // Delivering may run the command and release the record, so p is not used after the call.
  ColClosure *cl = p->client_contin;
  if (cl && cl->func)
    cl->func(reinterpret_cast<Argument>(item), cl->data);
}

// The set-up of the member whose list is `list`: the choice is made here, and the status tells
// the interpreter to finish at once or to quit the command.
template <int (*list)()>
void
list_setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector)
{
  auto *p = static_cast<ColListData *>(utl_calloc(1, sizeof(ColListData)));
  p->contin_func = contin;
  p->client_contin = client;
  *arg_data = p;
  // The record is already stored in *arg_data here, so list_disarm can free it when the choice is
  // cancelled.
  p->list_item = list();
  // Picking the third entry gives 3 and status 0; a result of 0 or less gives -1, and no entry is
  // delivered.
  collector_status = p->list_item > 0 ? 0 : -1;
}

char
list_disarm(Argument, void *arg_data)
{
  if (arg_data)
    utl_free(arg_data);
  return 0;
}

void
list_destroy(Argument argument, void *arg_data)
{
  if (arg_data)
    utl_free(arg_data);
  if (argument)
    utl_free(reinterpret_cast<void *>(argument));
}

// ColSetupFunc has no parameter that could name the list, so the list function is a template
// argument and each list gets its own list_setup.
template <int (*list)()>
constexpr ColObj
member(const char *prompt_string, const char *print_name, const char *help_text)
{
  // The values are matched to the fields of ColObj by position, so a field added or moved there
  // must be followed here.
  return ColObj{{CollectOnce}, list_prompt,  list_off_prompt,  prompt_string, nullptr,  list_echo,
                list_echo,     nullptr,      list_setup<list>, list_contin,   nullptr,  0,
                list_disarm,   list_destroy, nullptr,          print_name,    help_text};
}

} // namespace

// The five prototypes differ in behaviour only by the list function; the remaining arguments are
// texts.
ColObj ColEbcList = member<BCEdgeList>("Specify Edge BC Set.",
                                       "A Edge BC Collector",
                                       "The Edge BC Collector allows you to select a Edge BC "
                                       "Set\nfrom the list of available Edge BCs.");
ColObj ColFbcList = member<BCFaceList>("Specify Face BC Set.",
                                       "A Face BC Collector",
                                       "The Face BC Collector allows you to select a Face BC "
                                       "Set\nfrom the list of available Face BCs.");
ColObj ColVbcList = member<BCVertList>("Specify Vertex BC Set.",
                                       "A Vertex BC Collector",
                                       "The Vertex BC Collector allows you to select a Vertex BC "
                                       "Set\nfrom the list of available Vertex BCs.");
ColObj ColMPList = member<MPList>("Specify Material Set.",
                                  "A Material Collector",
                                  "The Material Collector allows you to select a Material "
                                  "Set\nfrom the list of available materials.");
ColObj ColGPList = member<GPList>("Specify Geometric Property Set.",
                                  "A Geometric Property Collector",
                                  "The Geometric Property Collector allows you to select a \n"
                                  "Geometric Property set from the list of available properties.");
