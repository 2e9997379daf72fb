# Checks that every row of this machine's properties ran here and passed. A test whose
# outcome depends on a property of the machine carries the property's word at the end of
# its name (support/machine.h; the scanners' byte order); EXPECTED lists the words of the
# machine's properties (its preset's CONSOLE_MACHINE_ROWS), REPORTS the GoogleTest reports
# of its unit test binaries, one XML file each. Fails for a word that no row carries (the
# machine lacks the property, or its tests did not run) and for each row carrying one that
# was skipped, left out or did not pass.
# Usage: cmake -DEXPECTED=<word;...> -DREPORTS=<folder> -P machineRows.cmake
if(NOT EXPECTED)
  message(FATAL_ERROR "No machine rows expected: the machine's preset lists the words of its "
                      "properties in CONSOLE_MACHINE_ROWS")
endif()
file(GLOB reports "${REPORTS}/*.xml")
set(failures "")
foreach(word IN LISTS EXPECTED)
  set(count 0)
  foreach(report IN LISTS reports)
    file(READ "${report}" text)
    # A case's attributes may hold a ';', which would split the list of matches.
    string(REPLACE ";" "," text "${text}")
    string(REGEX MATCHALL "<testcase name=\"[^\"]*${word}\"[^>]*>" rows "${text}")
    foreach(row IN LISTS rows)
      math(EXPR count "${count} + 1")
      # A case that passed is one empty element; a failure is reported inside it.
      if(NOT row MATCHES " status=\"run\" result=\"completed\"" OR NOT row MATCHES "/>$")
        string(REGEX MATCH "name=\"[^\"]*\"" name "${row}")
        list(APPEND failures "${report}: ${name} did not run and pass")
      endif()
    endforeach()
  endforeach()
  message(STATUS "${count} rows carry ${word}")
  if(count EQUAL 0)
    list(APPEND failures "no row carrying ${word} ran")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "${failures}")
endif()
