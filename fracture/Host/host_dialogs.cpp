// The preset answers of a host without a user interface: the name its file boxes choose, the
// entry its selector chooses and the answer of the solver run dialog.
#include "Host/host_dialogs.h"

#include "Gbl/gbl_vldrio.h"

#include <cstring>

namespace {

struct HostDialogState {
  char name[GBL_FILE_NAME_ROOM];
  bool have_name;
  int run_accepts;
  DgbRunTUL last_run;
  char last_file[GBL_FILE_NAME_ROOM];
  char entry[GBL_FILE_NAME_ROOM];
  bool have_entry;
  char offered[1024];
};
HostDialogState hd = {{}, false, 1, {}, {}, {}, false, {}};

} // namespace

void
host_prompt_preset(const char *name)
{
  hd.have_name = name && strlen(name) < sizeof hd.name;
  if (hd.have_name)
    snprintf(hd.name, sizeof hd.name, "%s", name);
}

void
host_selector_preset(const char *entry)
{
  hd.have_entry = entry && strlen(entry) < sizeof hd.entry;
  if (hd.have_entry)
    snprintf(hd.entry, sizeof hd.entry, "%s", entry);
}

const char *
host_selector_last(void)
{
  return hd.offered;
}

int
BlockingSelector(char **options)
{
  hd.offered[0] = '\0';
  int count = 0, chosen = -1;
  for (; options && options[count]; count++) {
    const size_t used = strlen(hd.offered);
    snprintf(hd.offered + used, sizeof hd.offered - used, "%s\n", options[count]);
    if (chosen < 0 && hd.have_entry && strcmp(options[count], hd.entry) == 0)
      chosen = count;
  }
  if (chosen >= 0)
    return chosen;
  return count > 0 ? count - 1 : 0;
}

void
host_run_dialog_accepts(int accept)
{
  hd.run_accepts = accept;
}

const DgbRunTUL *
host_run_dialog_last(void)
{
  return &hd.last_run;
}

int
DgbBlockingRunTUL(DgbRunTUL *run)
{
  hd.last_run = *run;
  snprintf(hd.last_file, sizeof hd.last_file, "%s", run->tul_file ? run->tul_file : "");
  hd.last_run.tul_file = hd.last_file;
  return hd.run_accepts ? 1 : 0;
}

int
DgbBlockingRunFEM(DgbRunFEM *)
{
  return hd.run_accepts ? 1 : 0;
}

const char *
host_prompt_current(void)
{
  return hd.have_name ? hd.name : nullptr;
}

// The file boxes choose the preset name. They yield to the file boxes of a test host that has
// its own (a program with a display links the interface's and never these).
__attribute__((weak)) char *
BlockingFileBox(const char *)
{
  static char chosen[GBL_FILE_NAME_ROOM];
  if (!hd.have_name)
    return nullptr;
  snprintf(chosen, sizeof chosen, "%s", hd.name);
  return chosen;
}

__attribute__((weak)) char *
BlockingFileBoxOutput(const char *, const char *)
{
  return BlockingFileBox(nullptr);
}
