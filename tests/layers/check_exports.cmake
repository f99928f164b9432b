# The program's module exports its entry point and no other function of
# ours: the rest is compiled with hidden visibility, so nothing of the
# module can be bound to from outside, nor bind to a copy elsewhere in the
# process. Instances of the C++ library's own templates (namespace std) are
# left out: its headers give that namespace default visibility on purpose,
# and Clang keeps some of them exported.
#
#   cmake -DNM=<nm> -DMODULE=<libtallpine-ui.so> -P check_exports.cmake
cmake_minimum_required(VERSION 3.22)
execute_process(COMMAND ${NM} -D --defined-only ${MODULE} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${MODULE}")
endif()
string(REGEX MATCHALL "[0-9a-f]+ [TtWi] [^\n]+" functions "${symbols}")
set(exported "")
foreach(line ${functions})
  string(REGEX REPLACE "^[0-9a-f]+ [TtWi] " "" name "${line}")
  if(name MATCHES "^_ZN?K?St")
    continue()
  endif()
  list(APPEND exported ${name})
endforeach()
if(NOT exported STREQUAL "tallpine_run")
  message(FATAL_ERROR "The module exports these functions, not tallpine_run alone: ${exported}")
endif()
message(STATUS "The module exports tallpine_run alone")
