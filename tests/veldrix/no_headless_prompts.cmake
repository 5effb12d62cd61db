# Fails when the program named by PROGRAM holds a symbol of the headless host's preset answers.
execute_process(COMMAND nm -C "${PROGRAM}" OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm could not read ${PROGRAM}")
endif()
string(REGEX MATCH "host_prompt_preset|host_selector_preset|host_prompt_current" found "${symbols}")
if(found)
  message(FATAL_ERROR "${PROGRAM} links the headless prompts (${found})")
endif()
