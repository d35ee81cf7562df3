# Runs one libFuzzer target as a CTest test (see CMakeLists.txt here):
#   cmake -DFUZZER=... -DSEEDS=... -DWORK=... -DARTIFACTS=... -DLOG=...
#         -P run_fuzz_target.cmake
# for KELVANTA_FUZZ_SECONDS from the environment (6 unless set), from the
# seed corpus SEEDS, adding new inputs to WORK and keeping a failing input
# under the prefix ARTIFACTS. The whole log goes to LOG; on a failure its
# last lines are printed, so the test's output tells what broke.
foreach(variable FUZZER SEEDS WORK ARTIFACTS LOG)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "run_fuzz_target.cmake needs -D${variable}=...")
  endif()
endforeach()

set(seconds 6)
if(NOT "$ENV{KELVANTA_FUZZ_SECONDS}" STREQUAL "")
  set(seconds "$ENV{KELVANTA_FUZZ_SECONDS}")
endif()
# libFuzzer takes 0 for no limit; a test must end.
if(NOT seconds MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "KELVANTA_FUZZ_SECONDS must be a whole number of seconds above 0, "
                      "not '${seconds}'")
endif()

get_filename_component(artifact_folder "${ARTIFACTS}" DIRECTORY)
get_filename_component(log_folder "${LOG}" DIRECTORY)
file(MAKE_DIRECTORY "${WORK}" "${artifact_folder}" "${log_folder}")

execute_process(
  COMMAND "${FUZZER}" -max_total_time=${seconds} -print_final_stats=0
          "-artifact_prefix=${ARTIFACTS}" "${WORK}" "${SEEDS}"
  RESULT_VARIABLE status
  OUTPUT_FILE "${LOG}"
  ERROR_FILE "${LOG}")
if(status STREQUAL "0")
  return()
endif()

# The last 40 lines of the log: the fuzzer's report of the fault, the
# input it was and where it was kept.
file(READ "${LOG}" log)
string(REGEX REPLACE "\n+$" "" log "${log}")
set(head "${log}")
foreach(line RANGE 1 40)
  string(FIND "${head}" "\n" newline REVERSE)
  if(newline LESS 0)
    set(tail "${log}")
    break()
  endif()
  string(SUBSTRING "${head}" 0 ${newline} head)
  math(EXPR after "${newline} + 1")
  string(SUBSTRING "${log}" ${after} -1 tail)
endforeach()
message("${tail}")
message(FATAL_ERROR "${FUZZER} failed (${status}); its whole log: ${LOG}")
