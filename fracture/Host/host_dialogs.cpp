// The prompts open the preset name as the real prompts open the user's choice, with the same
// extension rule and messages.
#include "Host/host_dialogs.h"

#include "Err/err_pckg.h"
#include "Gbl/gbl_vldrio.h"
#include "Uik/uik_global.h"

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

void
message(MsgCode code, const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(code, text);
}

int
open_error(const char *name)
{
  Param *p = reinterpret_cast<Param *>(const_cast<char *>(name));
  err_direct_error(ERR_INFORMATION, "GBL", "FILE_OPEN_ERR", "gbl_vldrio : Error openning file ", "",
                   p, ERR_CHAR_PARAM);
  return 0;
}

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
gbl_getopen_userfile(const char *, FILE **fp, char *fname, int ascii)
{
  if (!hd.have_name)
    return 0;
  snprintf(fname, GBL_FILE_NAME_ROOM, "%s", hd.name);
  FILE *f = fopen(fname, ascii == 1 ? "r+" : "rb+");
  if (!f)
    return open_error(fname);
  *fp = f;
  return 1;
}

int
gbl_getopen_outputfile(const char *extn, FILE **fp, char *fname, int ascii)
{
  char text[GBL_FILE_NAME_ROOM + 64];
  message(cLear, "");
  if (extn)
    snprintf(text, sizeof text, "Enter .%s file name [ %s ] ", extn, gbl_get_cur_file_name());
  else
    snprintf(text, sizeof text, "Enter file name [ %s ] ", gbl_get_cur_file_name());
  message(Info, text);
  message(cLear, "");
  if (!hd.have_name)
    return 0;
  const char *dot = strrchr(hd.name, '.');
  const bool ends_in_extension = extn && dot && strcmp(dot + 1, extn) == 0;
  if (extn && !ends_in_extension) {
    if (strlen(hd.name) + 1 + strlen(extn) >= GBL_FILE_NAME_ROOM)
      return open_error(hd.name);
    snprintf(fname, GBL_FILE_NAME_ROOM, "%s.%s", hd.name, extn);
  } else {
    snprintf(fname, GBL_FILE_NAME_ROOM, "%s", hd.name);
  }
  FILE *f = fopen(fname, ascii == 1 ? "w" : "wb");
  if (!f)
    return open_error(fname);
  *fp = f;
  return 1;
}

void
gbl_close_userfile(FILE *fp)
{
  if (fp)
    fclose(fp);
}

const char *
host_prompt_current(void)
{
  return hd.have_name ? hd.name : nullptr;
}
