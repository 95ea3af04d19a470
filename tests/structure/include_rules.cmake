# Fails when a source folder includes from a folder it may not (the README's "Dependency rule").
#   cmake -DSOURCE_DIR=.../src -P include_rules.cmake
#
# Each folder lists the folders it may include from (itself always). Data chain:
# store <- subsystem data <- reports data. Widget chain: controls <- grid <- app/kit <-
# subsystem windows. The shell depends on the kit. Programs take everything. A subsystem's
# windows never include another subsystem's windows. A folder missing here fails too, so
# that a new folder gets its rule when it is made.
set(data_parts personnel/data payroll/calc payroll/data attendance/data)
set(widget_chain store controls grid app/kit)

set(allowed_store "")
set(allowed_controls store)
set(allowed_grid store controls)
set(allowed_app/kit store controls grid)
set(allowed_app/shell ${widget_chain})
set(allowed_app/programs ALL)
set(allowed_personnel/data store)
set(allowed_personnel/windows ${widget_chain} ${data_parts} reports/data)   # print routines of dr1
set(allowed_payroll/calc store)   # the error type only: header-only
set(allowed_payroll/data store personnel/data payroll/calc)
set(allowed_payroll/windows ${widget_chain} ${data_parts} reports/data)
set(allowed_reports/data store ${data_parts} reports/engine)   # Tdr1 owns the engine object
set(allowed_reports/engine store)
set(allowed_reports/windows ${widget_chain} ${data_parts} reports/data reports/engine)
set(allowed_attendance/data store ${data_parts})
set(allowed_attendance/windows ${widget_chain} ${data_parts} attendance/data reports/data)
set(folders store controls grid app/kit app/shell app/programs personnel/data personnel/windows
    payroll/calc payroll/data payroll/windows reports/data reports/engine reports/windows
    attendance/data attendance/windows)

# The known folder a path (relative to src) lies in, or empty.
function(folder_of path out)
  set(found "")
  foreach(f IN LISTS folders)
    string(LENGTH "${f}" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL f)
      string(SUBSTRING "${path}" ${n} 1 next)
      if(next STREQUAL "/")
        set(found ${f})
      endif()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
foreach(src IN LISTS sources)
  folder_of("${src}" from)
  if(from STREQUAL "")
    string(APPEND faults "  ${src}: its folder has no rule in tests/structure/include_rules.cmake\n")
    continue()
  endif()
  if(allowed_${from} STREQUAL "ALL")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${src} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" target "${line}")
    if(NOT target MATCHES "/")
      continue()   # beside the file
    endif()
    folder_of("${target}" to)
    if(to STREQUAL from)
      continue()
    endif()
    list(FIND allowed_${from} "${to}" at)
    if(to STREQUAL "" OR at EQUAL -1)
      string(APPEND faults "  ${src}: includes \"${target}\" (${from} may not include from ${to})\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the dependency rule:\n${faults}")
endif()
list(LENGTH sources count)
message(STATUS "Dependency rule holds over ${count} files.")
