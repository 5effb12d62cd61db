// The list windows, scrolled list and name dialog of a host without a user interface: copies of
// what they were shown, and preset answers.
#include "Host/host_lists.h"

#include <X11/Intrinsic.h>

#include <cstdio>

#include "Dgb/dgb_value.h"
#include "Ugn/ugn_choosers.h"

HostListRecord host_lists = {};

namespace {

// The preset answers, kept apart from the record of calls. The initializers are the initial state
// to which host_lists_reset returns.
struct Answers {
  int position = -1;
  int name_accept = 1;
  bool have_name = false;
  char name[40] = {};
};
Answers answers;
// The stand-in's list handle: any address that is not null.
char list_token;

// Replaces the earlier lines with the first eight items, each cut to 39 characters. A null array
// leaves no lines.
void
copy_lines(char **items)
{
  host_lists.n_lines = 0;
  for (int i = 0; items && items[i] && i < 8; i++)
    std::snprintf(host_lists.lines[host_lists.n_lines++], sizeof host_lists.lines[0], "%s",
                  items[i]);
}

} // namespace

void
host_scroll_list_answer(int position)
{
  answers.position = position;
}

void
host_name_answer(int accept, const char *name)
{
  answers.name_accept = accept;
  // With a null name the old text stays in the buffer, but this flag keeps it from being used.
  answers.have_name = name != nullptr;
  if (name)
    std::snprintf(answers.name, sizeof answers.name, "%s", name);
}

void
host_lists_reset(void)
{
  host_lists = HostListRecord{};
  answers = Answers{};
}

Widget
SetupList(int Nx, int Ny, char *title, char **list_items, void **list_data)
{
  host_lists.setups++;
  host_lists.windows++;
  host_lists.x = Nx;
  host_lists.y = Ny;
  std::snprintf(host_lists.title, sizeof host_lists.title, "%s", title ? title : "");
  copy_lines(list_items);
  if (list_data)
    *list_data = &list_token;
  // There is no widget to return; the list is known by the handle in *list_data.
  return nullptr;
}

void
ModifyList(char **list_items, void **list_data)
{
  if (!list_data || !*list_data)
    return;
  host_lists.modifies++;
  copy_lines(list_items);
}

void
CancelList(void **list_data)
{
  if (!list_data || !*list_data)
    return;
  // Clearing the handle after the count makes a second cancel, or a later ModifyList, do nothing.
  host_lists.windows--;
  *list_data = nullptr;
}

int
BlockingScrollList(char **options)
{
  host_lists.scroll_lists++;
  host_lists.n_offered = 0;
  int count = 0;
  // Counting goes on past the sixteen stored entries, so position 20 of 25 options is still a
  // valid answer.
  for (; options && options[count]; count++)
    if (count < 16)
      std::snprintf(host_lists.offered[host_lists.n_offered++], sizeof host_lists.offered[0], "%s",
                    options[count]);
  // A preset position beyond the list counts as cancelled.
  return answers.position >= 0 && answers.position < count ? answers.position : -1;
}

int
DgbBlockingName(dgbName *name)
{
  // The prompt and name are recorded before the answer is chosen, so a cancelled dialog can be
  // checked too.
  host_lists.names++;
  std::snprintf(host_lists.name_prompt, sizeof host_lists.name_prompt, "%s",
                name && name->dialog_name ? name->dialog_name : "");
  std::snprintf(host_lists.name_preset, sizeof host_lists.name_preset, "%s",
                name && name->name ? name->name : "");
  if (!answers.name_accept || !name)
    return 0;
  // The caller receives a pointer into answers, not a copy: it must not free it, and the text
  // changes with the next preset name or reset.
  if (answers.have_name)
    name->name = answers.name;
  return 1;
}
