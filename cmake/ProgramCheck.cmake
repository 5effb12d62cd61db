# Program-level checks: run a program in a fresh directory and compare what it did.
#
#   fr_program_check(<name> PROGRAM <target> [ARGS <words...>]
#                    [INPUTS <source> <destination> ...] [RUN_IN <subdirectory>]
#                    [STATUS <exit status>] [STDOUT <golden file>] [STDOUT_MATCH <regex...>]
#                    [STDERR <exact text>] [STDERR_MATCH <regex>] [ABSENT <files...>])
#
#   The check directory is emptied, every INPUTS source is copied to its destination (relative
#   to the check directory), and the program runs there, or in RUN_IN below it, with ARGS as
#   its words (no shell). The exit status must equal STATUS (0 by default); standard output
#   must equal the golden file byte for byte and match every STDOUT_MATCH; standard error must
#   be empty unless STDERR or STDERR_MATCH says otherwise; no ABSENT file may exist afterwards.
#   A differing output is kept beside the check as stdout.actual.
#
# This file also serves as the script that runs one check (cmake -DCHECK=<config> -P ...).

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED CHECK)
  include("${CHECK}")
  file(REMOVE_RECURSE "${CHECK_DIR}")
  file(MAKE_DIRECTORY "${CHECK_DIR}")
  set(pairs ${CHECK_INPUTS})
  list(LENGTH pairs n)
  while(n GREATER 1)
    list(POP_FRONT pairs source destination)
    get_filename_component(dest_dir "${CHECK_DIR}/${destination}" DIRECTORY)
    file(MAKE_DIRECTORY "${dest_dir}")
    file(COPY_FILE "${source}" "${CHECK_DIR}/${destination}")
    list(LENGTH pairs n)
  endwhile()
  set(run_dir "${CHECK_DIR}")
  if(CHECK_RUN_IN)
    set(run_dir "${CHECK_DIR}/${CHECK_RUN_IN}")
    file(MAKE_DIRECTORY "${run_dir}")
  endif()

  execute_process(COMMAND "${CHECK_PROGRAM}" ${CHECK_ARGS}
                  WORKING_DIRECTORY "${run_dir}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(failures "")
  if(NOT status STREQUAL CHECK_STATUS)
    string(APPEND failures "exit status ${status}, expected ${CHECK_STATUS}\n")
  endif()
  if(CHECK_STDOUT)
    file(READ "${CHECK_STDOUT}" expected)
    if(NOT out STREQUAL expected)
      file(WRITE "${CHECK_DIR}/stdout.actual" "${out}")
      string(APPEND failures
             "standard output differs: diff ${CHECK_STDOUT} ${CHECK_DIR}/stdout.actual\n")
    endif()
  endif()
  foreach(regex IN LISTS CHECK_STDOUT_MATCH)
    if(NOT out MATCHES "${regex}")
      file(WRITE "${CHECK_DIR}/stdout.actual" "${out}")
      string(APPEND failures "standard output does not match: ${regex}\n")
    endif()
  endforeach()
  if(DEFINED CHECK_STDERR)
    if(NOT err STREQUAL CHECK_STDERR)
      string(APPEND failures "standard error is [${err}], expected [${CHECK_STDERR}]\n")
    endif()
  elseif(CHECK_STDERR_MATCH)
    if(NOT err MATCHES "${CHECK_STDERR_MATCH}")
      string(APPEND failures "standard error does not match ${CHECK_STDERR_MATCH}: [${err}]\n")
    endif()
  elseif(NOT err STREQUAL "")
    string(APPEND failures "unexpected standard error: [${err}]\n")
  endif()
  foreach(name IN LISTS CHECK_ABSENT)
    if(EXISTS "${run_dir}/${name}")
      string(APPEND failures "file ${name} exists\n")
    endif()
  endforeach()
  if(failures)
    message(FATAL_ERROR "${failures}")
  endif()
  return()
endif()

set(FR_PROGRAM_CHECK_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

# Quotes a list for the generated configuration, element by element, in bracket arguments.
function(fr_program_check_quote out)
  set(text "")
  foreach(item IN LISTS ARGN)
    string(APPEND text " [==[${item}]==]")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(fr_program_check name)
  cmake_parse_arguments(A "" "PROGRAM;STATUS;STDOUT;RUN_IN;STDERR;STDERR_MATCH"
                        "ARGS;INPUTS;STDOUT_MATCH;ABSENT" ${ARGN})
  if(NOT DEFINED A_STATUS)
    set(A_STATUS 0)
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/checks/${name}")
  set(inputs "")
  foreach(item IN LISTS A_INPUTS)
    list(APPEND inputs "${item}")
  endforeach()
  fr_program_check_quote(args ${A_ARGS})
  fr_program_check_quote(inputs ${inputs})
  fr_program_check_quote(matches ${A_STDOUT_MATCH})
  fr_program_check_quote(absent ${A_ABSENT})
  set(content "set(CHECK_PROGRAM [==[$<TARGET_FILE:${A_PROGRAM}>]==])\n")
  string(APPEND content "set(CHECK_DIR [==[${dir}]==])\n")
  string(APPEND content "set(CHECK_ARGS${args})\n")
  string(APPEND content "set(CHECK_INPUTS${inputs})\n")
  string(APPEND content "set(CHECK_RUN_IN [==[${A_RUN_IN}]==])\n")
  string(APPEND content "set(CHECK_STATUS [==[${A_STATUS}]==])\n")
  string(APPEND content "set(CHECK_STDOUT [==[${A_STDOUT}]==])\n")
  string(APPEND content "set(CHECK_STDOUT_MATCH${matches})\n")
  if(DEFINED A_STDERR)
    string(APPEND content "set(CHECK_STDERR [==[${A_STDERR}]==])\n")
  endif()
  string(APPEND content "set(CHECK_STDERR_MATCH [==[${A_STDERR_MATCH}]==])\n")
  string(APPEND content "set(CHECK_ABSENT${absent})\n")
  file(GENERATE OUTPUT "${dir}.cmake" CONTENT "${content}")
  add_test(NAME ${name}
           COMMAND "${CMAKE_COMMAND}" "-DCHECK=${dir}.cmake" -P "${FR_PROGRAM_CHECK_SCRIPT}")
endfunction()
