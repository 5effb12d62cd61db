#ifndef ERR_PCKG_H
#define ERR_PCKG_H

/// Error package: messages registered by facility and mnemonic, raised with a severity and an
/// optional parameter, and dispatched by per-severity action flags.

enum Sever : int { ERR_INFORMATION = 0, ERR_WARNING = 1, ERR_TERMINAL = 2 };

enum P_type : int {
  ERR_NO_PARAM = 0,
  ERR_INT_PARAM = 1,
  ERR_FLOAT_PARAM = 2,
  ERR_DOUBLE_PARAM = 3,
  ERR_CHAR_PARAM = 4
};

/// The optional parameter; for ERR_CHAR_PARAM the pointer is the start of a NUL-terminated text.
union Param {
  int param_i;
  float param_f;
  double param_d;
  char param_s;
};

/// Action flags of the three severities (the same bits in each word).
enum : unsigned {
  ERR_ADD_DEFAULTS = 0x01, ///< err_report_control only: join the severity's defaults
  ERR_ECHO = 0x02,
  ERR_LOG = 0x04,
  ERR_USER_ROUTINE = 0x08,
  ERR_ABORT = 0x10,
  ERR_ABORT2 = 0x20
};

using ErrUserRoutine = void (*)(const char *report);

void err_report_control(unsigned I_flags, unsigned W_flags, unsigned T_flags);
/// Copies at most 79 characters as the log file name; the file opens on the first logged report.
void err_name_log_file(const char *file_name);
void err_user_action_routine(ErrUserRoutine routine);
/// Appends one registration; facility and mnemonic are copied, the texts must outlive the registry.
void err_register_error(const char *facility,
                        const char *mnemonic,
                        const char *text1,
                        const char *text2);
/// Raises a registered message by mnemonic; an unknown mnemonic prints one notice and no report.
void err_assert_error(Sever severity, const char *mnemonic, Param *parameter, P_type param_type);
/// Raises a message that was not registered; any text may be null.
void err_direct_error(Sever severity,
                      const char *facility,
                      const char *mnemonic,
                      const char *text1,
                      const char *text2,
                      Param *parameter,
                      P_type param_type);

#endif
