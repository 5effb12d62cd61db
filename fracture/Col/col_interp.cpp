// The collector interpreter: instantiation, delivery, destruction, disarming and help of
// collector instances and their trees of sub-collectors.
#include "Col/col_interp.h"

#include <cstring>

#include "Uik/uik_global.h"
#include "Uik/uik_interp.h"
#include "Utl/utl_mm.h"

static_assert(sizeof(ColObj) == 17 * sizeof(void *), "a collector is seventeen words");

// ColInterp sets it to 1 before running the setup function, and a setup that cannot start sets -1.
// The next ColInterp overwrites it, so read it straight after the call.
int collector_status = 0;

namespace {

// Works for instances made by ColInterp, which fills in interp_private.
ColDynEntry *
entry_of(Collector c)
{
  return static_cast<ColDynEntry *>(c->interp_private);
}

// True from ColInterp until ColInterpContin has accepted a value.
bool
is_active(Collector c)
{
  return entry_of(c)->active != 0;
}

// Appends to the parent's array, growing it by five. With five children in five slots, ten are
// allocated, the five pointers copied and the new child stored at index 5.
void
add_child(Collector parent, Collector child)
{
  ColDynEntry *e = entry_of(parent);
  if (e->num_children == e->num_alloc) {
    short room = static_cast<short>(e->num_alloc + 5);
    auto *grown = static_cast<Collector *>(utl_calloc(size_t(room), sizeof(Collector)));
    if (e->children) {
      std::memcpy(grown, e->children, sizeof(Collector) * size_t(e->num_children));
      utl_free(e->children);
    }
    e->children = grown;
    e->num_alloc = room;
  }
  e->children[e->num_children++] = child;
}

// The children array, the entry and the instance itself.
void
release(Collector c)
{
  // Fetched first, since it is reached through c. Children are not destroyed here, so that must
  // happen earlier.
  ColDynEntry *e = entry_of(c);
  if (e->children)
    utl_free(e->children);
  utl_free(e);
  utl_free(c);
}

// Destroys the subtrees, keeping spare itself if it is met. Resetting the count drops the pointers
// to freed children, and also the link to spare.
void
destroy_children(Collector c, Collector spare)
{
  ColDynEntry *e = entry_of(c);
  for (short i = 0; i < e->num_children; ++i)
    ColInterpDestroy(e->children[i], spare);
  e->num_children = 0;
}

} // namespace

// Makes an instance from a copy of the prototype, which stays unchanged. Links and prompt come
// first and setup last, because setup receives the closure through which the value will return.
Collector
ColInterp(const ColObj *prototype,
          Collector parent,
          ColClosureFunc continuation,
          void *con_data,
          const char *dyn_prompt)
{
  auto *c = static_cast<Collector>(utl_calloc(1, sizeof(ColObj)));
  *c = *prototype;
  auto *e = static_cast<ColDynEntry *>(utl_calloc(1, sizeof(ColDynEntry)));
  e->collector = c;
  e->client_closure = {continuation, con_data};
  // Passed to setup by address, and a collector may store that address, so the entry has to live
  // as long as the instance.
  e->interp_closure = {ColInterpContin, c};
  e->active = 1;
  c->interp_private = e;
  if (parent)
    add_child(parent, c);
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(cLear, "");
  if (c->prompt)
    c->prompt(c->prompt_string, &c->prompt_data, dyn_prompt);
  collector_status = 1;
  if (c->setup_func)
    c->setup_func(c->col_contin, &e->interp_closure, &c->arg_data, c);
  return c;
}

// Receives the value from a collector. The client is called last, with the instance already
// inactive, and nothing is touched afterwards, so the client may destroy the instance from its
// continuation.
void
ColInterpContin(Argument collected_data, void *closure_data)
{
  auto *c = static_cast<Collector>(closure_data);
  ColDynEntry *e = entry_of(c);
  c->argument = collected_data;
  if (c->off_prompt)
    c->off_prompt(c->prompt_string, &c->prompt_data);
  if (c->echo)
    c->echo(c->argument, &c->echo_data);
  e->active = 0;
  if (e->client_closure.func)
    e->client_closure.func(c->argument, e->client_closure.data);
}

void
ColFinish(Collector collector)
{
  if (collector->col_contin)
    collector->col_contin(collector->arg_data);
}

void
ColQuit(Collector collector)
{
  // Only an argument of a command answers to its command frame; a sub-collector's client is
  // its parent collector, which has no frame to quit.
  ColDynEntry *e = entry_of(collector);
  if (e->client_closure.func == UikCmdContinuation)
    UikCmdQuit(e->client_closure.data);
}

// Works bottom up, children before their parent. col_save survives, but its own children do not;
// null spares nothing.
void
ColInterpDestroy(Collector collector, Collector col_save)
{
  destroy_children(collector, col_save);
  if (collector == col_save)
    return;
  if (collector->destroy)
    collector->destroy(collector->argument, collector->arg_data);
  // The echo is drawn in ColInterpContin, which also clears active, so an instance still
  // collecting has none to remove.
  if (!is_active(collector) && collector->off_echo)
    collector->off_echo(collector->argument, &collector->echo_data);
  release(collector);
}

// Follows the first active child at each level until none is left. *fnd_flg must be 0 on entry; it
// becomes 1 when an active collector is found and stays 0 if col_in is inactive.
Collector
FindLowestActiveCol(Collector col_in, char *fnd_flg)
{
  if (*fnd_flg || !is_active(col_in))
    return col_in;
  ColDynEntry *e = entry_of(col_in);
  for (short i = 0; i < e->num_children; ++i)
    if (is_active(e->children[i]))
      return FindLowestActiveCol(e->children[i], fnd_flg);
  *fnd_flg = 1;
  return col_in;
}

// For a chain A, B, C with C lowest, B is destroyed, A and then C are disarmed, and both are
// released. The result comes from C. If the root is itself the lowest, it is disarmed and released
// once.
int
ColInterpDisarm(Collector coll_root)
{
  if (coll_root->off_prompt)
    coll_root->off_prompt(coll_root->prompt_string, &coll_root->prompt_data);
  char found = 0;
  Collector lowest = FindLowestActiveCol(coll_root, &found);
  destroy_children(coll_root, lowest);
  if (coll_root != lowest && coll_root->disarm)
    coll_root->disarm(coll_root->argument, coll_root->arg_data);
  int result = lowest->disarm ? lowest->disarm(lowest->argument, lowest->arg_data) : 0;
  release(lowest);
  // The root was disarmed too and is not used again by its caller.
  if (coll_root != lowest)
    release(coll_root);
  return result;
}

// Recurses into the newest child first, so the text starts with the innermost collector and works
// outwards to the callers.
void
ColInterpHelp(Collector collector, FILE *file)
{
  ColDynEntry *e = entry_of(collector);
  const char *name = collector->print_name ? collector->print_name : "";
  if (e->num_children > 0) {
    ColInterpHelp(e->children[e->num_children - 1], file);
    std::fprintf(file, "\nWhich was called by the %s\n\n", name);
  } else {
    std::fprintf(file, "\nYour are in the %s\n\n", name);
  }
  std::fputs(collector->help_text ? collector->help_text : "", file);
}

ColType
ColGetType(const ColGenericRec *collector)
{
  return collector->type;
}

// The type is tested before the downcast. Null can mean another type or a fixed value that is
// itself null.
void *
ColFixedValue(const ColGenericRec *collector)
{
  if (collector->type != FixedValue)
    return nullptr;
  return static_cast<const ColFixedRec *>(collector)->value;
}

// Removes the echoes of direct children that have finished. Clearing both pointers in the child's
// own copy keeps ColInterpDestroy from removing the same echo again.
void
ColInterpOffEcho(Collector collector)
{
  ColDynEntry *e = entry_of(collector);
  for (short i = 0; i < e->num_children; ++i) {
    Collector child = e->children[i];
    if (is_active(child))
      continue;
    if (child->off_echo)
      child->off_echo(child->argument, &child->echo_data);
    child->echo = nullptr;
    child->off_echo = nullptr;
  }
}

int
ColCollectable(const ColGenericRec *collector)
{
  return collector->type == Collectable ? 1 : 0;
}
