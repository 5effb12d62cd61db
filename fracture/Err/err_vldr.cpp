// This program's messages and reports: its registrations in the error package and the user
// action routine that shows a report as two lines.
#include "Err/err_vldr.h"

#include "Err/err_int.h"
#include "Err/err_pckg.h"
#include "Uik/uik_global.h"

#include <cstring>
#include <string_view>

namespace {

constexpr size_t kLineMax = 79;
constexpr size_t kWholeMax = 80;

constexpr int
facility_count(std::string_view facility)
{
  int n = 0;
  for (const ErrVldrMessage &m : err_vldr_messages)
    n += facility == m.facility;
  return n;
}

static_assert(err_vldr_message_count == 143);
static_assert(facility_count("GBL") == 27 && facility_count("SAS") == 1 &&
              facility_count("RED") == 101 && facility_count("MSH") == 6 &&
              facility_count("SPL") == 5 && facility_count("UTL") == 3);

constexpr bool
fields_fit()
{
  for (const ErrVldrMessage &m : err_vldr_messages)
    if (std::string_view(m.facility).size() > 20 || std::string_view(m.mnemonic).size() > 30)
      return false;
  return true;
}
static_assert(fields_fit(), "the registry keeps at most 20 facility and 30 mnemonic characters");

// The model-file reader and writer raise these two by mnemonic as well; they come after the
// program's table, which keeps its own order and count.
constexpr ErrVldrMessage kModelFileMessages[] = {
    {"GBL", "FILE_OPEN_ERR", "gbl_mm : Error openning file ", ""},
    {"GBL", "FILE_DATA_ERR", "gbl_mm : The file [ ",
     " ] does not contain \n valid red & att data."},
};

MsgCode
report_code(std::string_view report)
{
  size_t dash = report.find('-');
  if (dash == std::string_view::npos || dash + 1 >= report.size())
    return Info;
  switch (report[dash + 1]) {
  case 'T':
    return Error;
  case 'W':
    return Caution;
  default:
    return Info;
  }
}

// Copies one cut line and terminates it; the line fits the buffer by construction.
void
copy_line(char *dst, std::string_view line)
{
  if (!line.empty())
    memcpy(dst, line.data(), line.size());
  dst[line.size()] = '\0';
}

} // namespace

void
err_vldr()
{
  err_report_control(1, 1, 1);
  err_name_log_file("err_vldr.log");
  err_user_action_routine(err_rpt);
  for (const ErrVldrMessage &m : err_vldr_messages)
    err_register_error(m.facility, m.mnemonic, m.text1, m.text2);
  for (const ErrVldrMessage &m : kModelFileMessages)
    err_register_error(m.facility, m.mnemonic, m.text1, m.text2);
}

void
err_rpt(const char *rpt)
{
  std::string_view report = rpt ? rpt : "";
  const MsgCode code = report_code(report);
  std::string_view first, second;
  size_t brk = report.find('\n');
  if (brk != std::string_view::npos) {
    first = report.substr(0, brk).substr(0, kLineMax);
    second = report.substr(brk + 1).substr(0, kLineMax);
  } else if (report.size() <= kWholeMax) {
    first = report;
  } else {
    // The 80th character is shown on neither line.
    first = report.substr(0, kLineMax);
    second = report.substr(kWholeMax).substr(0, kLineMax);
  }
  if (!uikglobal.gbl_message)
    return;
  char line1[kWholeMax + 1];
  char line2[kLineMax + 1];
  copy_line(line1, first);
  copy_line(line2, second);
  uikglobal.gbl_message(code, line1);
  uikglobal.gbl_message(code, line2);
}
