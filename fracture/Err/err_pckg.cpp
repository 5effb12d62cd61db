// The error package: the registry of messages by mnemonic, report flags and formatting, the log
// file, the user action routine, and the raising of registered, asserted and direct errors.
#include "Err/err_pckg.h"

#include "Err/err_int.h"
#include "Utl/utl_echo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr unsigned kIDefaults = 0x0a;
constexpr unsigned kWDefaults = 0x0a;
constexpr unsigned kTDefaults = 0x32;
constexpr int kListGrowth = 50;
constexpr size_t kLogNameMax = 79;

struct ErrList {
  char facility[21];
  char mnemonic[31];
  const char *text1;
  const char *text2;
};

struct ErrLoc {
  unsigned I_flags;
  unsigned W_flags;
  unsigned T_flags;
  ErrUserRoutine err_routine;
  int log_file;
  FILE *log;
  ErrList *list_head;
  int list_size;
  int list_max;
  char log_name[kLogNameMax + 1];
};

constinit ErrLoc err_loc = {
    kIDefaults, kWDefaults, kTDefaults, nullptr, 0, nullptr, nullptr, 0, 0, "error.log",
};

// Copies at most dst_size - 1 characters and always terminates the copy.
void
copy_text(char *dst, size_t dst_size, const char *src)
{
  size_t n = src ? strnlen(src, dst_size - 1) : 0;
  if (n)
    memcpy(dst, src, n);
  dst[n] = '\0';
}

// The parameter's text. Numbers are formatted into the caller's small buffer; a text parameter
// is used in place, so a long file name reaches the report whole.
const char *
err_fmt_param(const Param *parameter, P_type param_type, char *p_buff, size_t p_size)
{
  if (!parameter)
    return "";
  switch (param_type) {
  case ERR_INT_PARAM:
    snprintf(p_buff, p_size, " %d ", parameter->param_i);
    return p_buff;
  case ERR_FLOAT_PARAM:
    snprintf(p_buff, p_size, " %g ", static_cast<double>(parameter->param_f));
    return p_buff;
  case ERR_DOUBLE_PARAM:
    snprintf(p_buff, p_size, " %g ", parameter->param_d);
    return p_buff;
  case ERR_CHAR_PARAM:
    // Callers pass the text's own address, which need not have the union's alignment.
    return reinterpret_cast<const char *>(parameter);
  default:
    return "";
  }
}

char
severity_letter(Sever severity)
{
  switch (severity) {
  case ERR_WARNING:
    return 'W';
  case ERR_TERMINAL:
    return 'T';
  default:
    return 'I';
  }
}

void
append(char *&at, const char *text)
{
  size_t n = strlen(text);
  memcpy(at, text, n);
  at += n;
}

// Joins the pieces of one report into buf; the caller sized buf by report_size.
void
join_report(char *buf,
            Sever severity,
            const char *facility,
            const char *mnemonic,
            const char *text1,
            const char *p_text,
            const char *text2)
{
  char *at = buf;
  if (facility)
    append(at, facility);
  *at++ = '-';
  *at++ = severity_letter(severity);
  *at++ = '-';
  if (mnemonic)
    append(at, mnemonic);
  append(at, "   ");
  if (text1) {
    append(at, text1);
    *at++ = ' ';
  }
  if (p_text) {
    append(at, p_text);
    *at++ = ' ';
  }
  if (text2) {
    append(at, text2);
    *at++ = ' ';
  }
  *at = '\0';
}

size_t
report_size(const char *facility,
            const char *mnemonic,
            const char *text1,
            const char *p_text,
            const char *text2)
{
  size_t n = 11;
  for (const char *t : {facility, mnemonic, text1, p_text, text2})
    if (t)
      n += strlen(t);
  return n;
}

void
err_proc_report(const char *report, Sever severity)
{
  unsigned flags = severity == ERR_WARNING    ? err_loc.W_flags
                   : severity == ERR_TERMINAL ? err_loc.T_flags
                                              : err_loc.I_flags;
  if (flags & ERR_ECHO)
    utl_echo_printf("\n%s\n", report);
  if (flags & ERR_LOG) {
    if (!err_loc.log) {
      err_loc.log = fopen(err_loc.log_name, "w");
      if (!err_loc.log)
        utl_echo_printf("could not open the error log file %s\n", err_loc.log_name);
    }
    if (err_loc.log) {
      fprintf(err_loc.log, "\n%s\n", report);
      fflush(err_loc.log);
    }
  }
  if ((flags & ERR_USER_ROUTINE) && err_loc.err_routine)
    err_loc.err_routine(report);
  if (flags & (ERR_ABORT | ERR_ABORT2)) {
    // abort() flushes no stream: the report just printed must not be lost with the process.
    fflush(stdout);
    if (echo_file)
      fflush(echo_file);
    abort();
  }
}

void
err_fmt_report(Sever severity,
               const char *facility,
               const char *mnemonic,
               const char *text1,
               const Param *parameter,
               P_type param_type,
               const char *text2)
{
  char p_buff[40];
  const char *p_text = err_fmt_param(parameter, param_type, p_buff, sizeof p_buff);
  size_t size = report_size(facility, mnemonic, text1, p_text, text2);
  char *report = static_cast<char *>(malloc(size));
  if (report) {
    join_report(report, severity, facility, mnemonic, text1, p_text, text2);
    err_proc_report(report, severity);
    free(report);
    return;
  }
  // Without memory the report is still dispatched, cut to what a local buffer holds, so that a
  // terminal error still ends the process and the user still sees the message.
  char fallback[512];
  snprintf(fallback, sizeof fallback, "%s-%c-%s   %s%s%s %s%s", facility ? facility : "",
           severity_letter(severity), mnemonic ? mnemonic : "", text1 ? text1 : "",
           text1 ? " " : "", p_text, text2 ? text2 : "", text2 ? " " : "");
  err_proc_report(fallback, severity);
}

unsigned
control_word(unsigned flags, unsigned defaults)
{
  return (flags & ERR_ADD_DEFAULTS) ? flags | defaults : flags;
}

} // namespace

void
err_report_control(unsigned I_flags, unsigned W_flags, unsigned T_flags)
{
  err_loc.I_flags = control_word(I_flags, kIDefaults);
  err_loc.W_flags = control_word(W_flags, kWDefaults);
  err_loc.T_flags = control_word(T_flags, kTDefaults);
}

void
err_name_log_file(const char *file_name)
{
  if (!file_name)
    return;
  copy_text(err_loc.log_name, sizeof err_loc.log_name, file_name);
  err_loc.log_file = 1;
}

void
err_user_action_routine(ErrUserRoutine routine)
{
  err_loc.err_routine = routine;
}

void
err_register_error(const char *facility, const char *mnemonic, const char *text1, const char *text2)
{
  if (err_loc.list_size == err_loc.list_max) {
    int new_max = err_loc.list_max + kListGrowth;
    void *grown = realloc(err_loc.list_head, sizeof(ErrList) * static_cast<size_t>(new_max));
    if (!grown) {
      // The registry keeps what it has; raising this mnemonic later reports it as unknown.
      utl_echo_printf("could not register the mnemonic %s\n", mnemonic ? mnemonic : "");
      return;
    }
    err_loc.list_head = static_cast<ErrList *>(grown);
    err_loc.list_max = new_max;
  }
  ErrList &e = err_loc.list_head[err_loc.list_size];
  copy_text(e.facility, sizeof e.facility, facility);
  copy_text(e.mnemonic, sizeof e.mnemonic, mnemonic);
  e.text1 = text1;
  e.text2 = text2;
  err_loc.list_size++;
}

void
err_assert_error(Sever severity, const char *mnemonic, Param *parameter, P_type param_type)
{
  const ErrList *found = nullptr;
  for (int i = 0; mnemonic && i < err_loc.list_size; i++) {
    if (strcmp(err_loc.list_head[i].mnemonic, mnemonic) == 0) {
      found = &err_loc.list_head[i];
      break;
    }
  }
  if (!found) {
    utl_echo_printf("could not find the mnemonic\n");
    return;
  }
  err_fmt_report(severity, found->facility, found->mnemonic, found->text1, parameter, param_type,
                 found->text2);
}

void
err_direct_error(Sever severity,
                 const char *facility,
                 const char *mnemonic,
                 const char *text1,
                 const char *text2,
                 Param *parameter,
                 P_type param_type)
{
  err_fmt_report(severity, facility, mnemonic, text1, parameter, param_type, text2);
}

int
err_registry_size()
{
  return err_loc.list_size;
}

int
err_registry_entry(int i, const char **facility, const char **mnemonic)
{
  if (i < 0 || i >= err_loc.list_size)
    return 0;
  *facility = err_loc.list_head[i].facility;
  *mnemonic = err_loc.list_head[i].mnemonic;
  return 1;
}
