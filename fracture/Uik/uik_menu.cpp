// The menu interpreter: opening and closing menus, the pick callback of their widgets, the
// tree of runtime frames under the root list, and the availability of every open option.
#include <cstdlib>
#include <cstring>

#include "Uik/uik_global.h"
#include "Uik/uik_interp.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

// Opens a menu as an allocated frame and gives the menu's realize function a callback, which turns
// later picks into a command start, a child menu or the removal of the menu. Each menu frame has
// one slot per option; a filled slot marks the option as running and blocks a second start. Frames
// without a parent go into a process-wide root list, where the availability refresh starts.
// Closing frees children before their parent and then empties the slot, so the option can be
// picked again.
UikRemoveRec Return = {{Remove}};

namespace {

struct MenuState {
  ClsterFrame **roots; // grown by 10, never shrunk
  int num_roots;
  int alloc_roots;
  char ***sub_opts; // the shared sub-option table, valid during one realize call
  unsigned alloc_sub_opts;
  // Zero, the starting value, makes UikAvailCheck return without looking at any menu.
  int dynamic_checks;
};
MenuState uik = {nullptr, 0, 0, nullptr, 0, 0};

void
add_root(ClsterFrame *frame)
{
  // With 10 roots in 10 places, the next one allocates 20, copies 10 pointers and lands at index
  // 10. The frames stay where they are; only the array moves.
  if (uik.num_roots == uik.alloc_roots) {
    int room = uik.alloc_roots + 10;
    auto *grown = static_cast<ClsterFrame **>(utl_calloc(size_t(room), sizeof(ClsterFrame *)));
    if (uik.roots) {
      std::memcpy(grown, uik.roots, sizeof(ClsterFrame *) * size_t(uik.num_roots));
      utl_free(uik.roots);
    }
    uik.roots = grown;
    uik.alloc_roots = room;
  }
  uik.roots[uik.num_roots++] = frame;
}

// Drops the old contents when it grows, because UikInterpClster refills entries 0 to n-1 before
// each use. A smaller menu keeps the larger table, so entries past its own option count can be
// left over from an earlier menu.
void
grow_sub_opts(unsigned n)
{
  if (n <= uik.alloc_sub_opts)
    return;
  if (uik.sub_opts)
    utl_free(uik.sub_opts);
  uik.sub_opts = static_cast<char ***>(utl_calloc(n, sizeof(char **)));
  uik.alloc_sub_opts = n;
}

// An option without an avail function counts as available. Any non-zero answer is stored as 1.
char
availability(const UikOptionRec *opt)
{
  if (!opt->avail)
    return 1;
  return opt->avail(opt->print_name) ? 1 : 0;
}

void
already_active()
{
  if (uikglobal.gbl_error)
    uikglobal.gbl_error("Option is already active");
  else
    utl_echo_printf("Option is already active\n");
}

void
start_command(ClsterFrame *frame, UikCommand command, GenericFrame **slot, unsigned sub_option)
{
  if (frame->cluster->cmd_buildup)
    frame->cluster->cmd_buildup(&frame->realize_data);
  UikInterpCmd(command, frame, slot, sub_option);
}

// The list ends at its first null pointer; a null list has length 0, so a bind list option without
// sub-options picks nothing.
unsigned
popup_length(char **list)
{
  unsigned n = 0;
  while (list && list[n])
    ++n;
  return n;
}

// Refreshes submenus before the menu that holds them. The realize function is called again on the
// same realize_data, now with null strings and a last argument of 0 instead of 1, so it must cope
// with a menu that is already up.
void
avail_check(ClsterFrame *frame)
{
  UikCluster c = frame->cluster;
  for (unsigned i = 0; i < c->num_opts; ++i)
    if (frame->slots[i] && frame->slots[i]->type == Cluster)
      avail_check(static_cast<ClsterFrame *>(frame->slots[i]));
  for (unsigned i = 0; i < c->num_opts; ++i)
    frame->avail_data[i] = availability(c->opts[i]);
  if (c->realize)
    c->realize(nullptr, frame->avail_data, &frame->realize_data, nullptr, nullptr, 0, nullptr, 0);
}

} // namespace

// A child menu needs the address of an empty slot; a missing or occupied one gives 0 before
// anything is allocated. Without a parent the hook is ignored and the frame becomes a root.
int
UikInterpClster(UikCluster cluster, UikFrame parent, GenericFrame **childptr_hook)
{
  if (parent && (!childptr_hook || *childptr_hook)) {
    utl_echo_printf("Bad command childptr\n");
    return 0;
  }
  const unsigned n = cluster->num_opts;
  auto *frame = static_cast<ClsterFrame *>(utl_calloc(1, sizeof(ClsterFrame)));
  frame->slots = static_cast<GenericFrame **>(utl_calloc(n ? n : 1, sizeof(GenericFrame *)));
  if (!parent)
    add_root(frame);
  frame->type = Cluster;
  frame->parent = parent;
  frame->childptr = parent ? childptr_hook : nullptr;
  frame->cluster = cluster;
  // The slot is filled before buildup and realize run, so a pick of the same option during them
  // finds it active.
  if (parent)
    *childptr_hook = frame;

  // Built at the first opening and kept on the cluster for later ones, so closing a frame must not
  // free it. The strings are borrowed from the options, and the extra entry stays null as an end
  // mark.
  if (!cluster->opt_strings) {
    auto **strings = static_cast<char **>(utl_calloc(size_t(n) + 1, sizeof(char *)));
    for (unsigned i = 0; i < n; ++i)
      strings[i] = const_cast<char *>(cluster->opts[i]->print_name);
    cluster->opt_strings = strings;
  }

  grow_sub_opts(n);
  unsigned sub_opt_flag = 0;
  for (unsigned i = 0; i < n; ++i) {
    uik.sub_opts[i] = cluster->opts[i]->sub_options;
    if (uik.sub_opts[i])
      sub_opt_flag = 1;
  }

  // The avail functions run before buildup and so cannot rely on anything it sets up.
  frame->avail_data = static_cast<char *>(utl_calloc(n ? n : 1, 1));
  for (unsigned i = 0; i < n; ++i)
    frame->avail_data[i] = availability(cluster->opts[i]);

  if (cluster->buildup)
    cluster->buildup(&frame->cluster_data);
  if (cluster->realize)
    cluster->realize(cluster->opt_strings, frame->avail_data, &frame->realize_data, UikClsterAction,
                     frame, sub_opt_flag, uik.sub_opts, 1);
  return 1;
}

void
UikClsterAction(unsigned call_option, void *client_data, unsigned sub_option)
{
  auto *frame = static_cast<ClsterFrame *>(static_cast<GenericFrame *>(client_data));
  UikCluster c = frame->cluster;
  if (call_option >= c->num_opts)
    return;
  const UikOptionRec *opt = c->opts[call_option];
  UikObject binding = opt->binding;
  if (!binding)
    return;
  GenericFrame **slot = &frame->slots[call_option];
  switch (binding->type) {
  case Command:
    if (*slot)
      already_active();
    else
      start_command(frame, static_cast<UikCommand>(binding), slot, sub_option);
    break;
  case Cluster:
    if (*slot)
      already_active();
    else
      UikInterpClster(static_cast<UikCluster>(binding), frame, slot);
    break;
  case BindList: {
    if (*slot) {
      already_active();
      break;
    }
    auto *bl = static_cast<UikBindListRec *>(binding);
    // An index the popup list or the bind list does not hold picks nothing.
    if (sub_option >= bl->num_binds || sub_option >= popup_length(opt->sub_options))
      break;
    UikObject entry = bl->bind_list[sub_option];
    if (!entry)
      break;
    // All entries of a bind list share the option's one slot, so only one can be open at a time.
    // The sub-option has done its work in choosing the entry, hence the 0.
    if (entry->type == Command)
      start_command(frame, static_cast<UikCommand>(entry), slot, 0);
    else if (entry->type == Cluster)
      UikInterpClster(static_cast<UikCluster>(entry), frame, slot);
    break;
  }
  case Remove:
    // This can free frame, so nothing after it may use frame.
    UikInterpRmv(frame);
    break;
  default:
    break;
  }
}

// Climbs to the frame directly below the nearest enclosing menu and removes that whole branch: a
// menu opened by a command takes the command with it. A branch that ends at a root without meeting
// a menu is left open and gives null.
GenericFrame **
UikInterpRmv(UikFrame frame)
{
  while (frame->parent && frame->parent->type != Cluster)
    frame = frame->parent;
  if (!frame->parent)
    return nullptr;
  // Read before the removal, since the frame holding this pointer is about to be freed.
  GenericFrame **slot = frame->childptr;
  UikRmvRec(frame);
  *slot = nullptr;
  return slot;
}

void
UikRmvRec(UikFrame frame)
{
  if (frame->type == Command) {
    auto *cmd = static_cast<CmdFrame *>(frame);
    if (cmd->child) {
      UikRmvRec(cmd->child);
      cmd->child = nullptr;
    }
    UikCmdRmv(cmd);
    return;
  }
  if (frame->type != Cluster)
    return;
  auto *menu = static_cast<ClsterFrame *>(frame);
  for (unsigned i = 0; i < menu->cluster->num_opts; ++i) {
    // Emptied at once, so the menu's own teardown finds no pointer to a freed child.
    if (GenericFrame *child = menu->slots[i]) {
      UikRmvRec(child);
      menu->slots[i] = nullptr;
    }
  }
  UikClsterRmv(menu);
}

// Teardown and destroy need the frame's data, so both run before the frees. Children must already
// be gone, as the slots array is freed without a look at its entries.
void
UikClsterRmv(ClsterFrame *frame)
{
  UikCluster c = frame->cluster;
  if (c->teardown)
    c->teardown(&frame->cluster_data);
  if (c->destroy)
    c->destroy(&frame->realize_data);
  utl_free(frame->avail_data);
  utl_free(frame->slots);
  utl_free(frame);
}

int
UikAvailCheck(void)
{
  if (!uik.dynamic_checks)
    return 0;
  for (int i = 0; i < uik.num_roots; ++i)
    avail_check(uik.roots[i]);
  return uik.num_roots;
}

void
UikSetDynamicAvailChecks(int status)
{
  uik.dynamic_checks = status;
}

void
UikClsterHelp(ClsterFrame *frame)
{
  // Tested first, so that the help file is not opened while help is off.
  if (!uikglobal.global_help_flag)
    return;
  FILE *f = uik_help_file();
  if (!f)
    return;
  UikCluster c = frame->cluster;
  std::fprintf(f, "This is the %s\n\n", c->print_name ? c->print_name : "");
  std::fprintf(f, "%s", c->help_text ? c->help_text : "");
  std::fprintf(f, "The available options are: \n\n");
  for (unsigned i = 0; i < c->num_opts; ++i) {
    const UikOptionRec *o = c->opts[i];
    std::fprintf(f, "%s\n%s\n\n", o->print_name ? o->print_name : "",
                 o->help_text ? o->help_text : "");
  }
  std::fflush(f);
}

int
NoAction(void)
{
  return 0;
}

int
UnAvail(void)
{
  return 0;
}

void
trdwn_initpage(void)
{
  std::exit(0);
}

// Opens the stream at the first request and keeps it in uikglobal for later callers. A failed open
// gives null and is tried again at the next call.
FILE *
uik_help_file(void)
{
  if (!uikglobal.help_fd)
    uikglobal.help_fd = std::fopen("sys$output", "a");
  return uikglobal.help_fd;
}

// The array still belongs to the interpreter and is replaced when the root list grows, so fetch it
// again after opening a root menu.
ClsterFrame *const *
uik_test_roots(int *count)
{
  *count = uik.num_roots;
  return uik.roots;
}

// Calls UikRmvRec directly because UikInterpRmv refuses roots. Resetting the pointers and counts
// lets the next menu start from empty tables.
void
uik_test_close_roots(void)
{
  for (int i = 0; i < uik.num_roots; ++i)
    UikRmvRec(uik.roots[i]);
  if (uik.roots)
    utl_free(uik.roots);
  uik.roots = nullptr;
  uik.num_roots = 0;
  uik.alloc_roots = 0;
  if (uik.sub_opts)
    utl_free(uik.sub_opts);
  uik.sub_opts = nullptr;
  uik.alloc_sub_opts = 0;
}
