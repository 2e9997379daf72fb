# Configures the programs twice in SCRATCH, once as they are and once with a packager's
# CXXFLAGS and LDFLAGS that contradict the project's own options, and reads every compile
# line (compile_commands.json) and every program's link line (ninja -t commands) back.
# Fails unless on each line the caller's flags are there, whole, and come after every option
# the project gives that line, so that the caller's choice is the one that holds; and unless
# the project's _FORTIFY_SOURCE level gives way to the caller's.
#
# cmake -DSOURCE=<tree> -DSCRATCH=<folder> -DCOMPILER=<c++> -DNINJA=<ninja>
#       -DSTATIC_PROGRAMS=<ON|OFF> -P callerFlagsLast.cmake

cmake_minimum_required(VERSION 3.25)

foreach(variable SOURCE SCRATCH COMPILER NINJA STATIC_PROGRAMS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "callerFlagsLast.cmake: -D${variable}=... is missing")
  endif()
endforeach()

# Each contradicts an option of the project: its -O3 (Release), -fno-exceptions,
# -fstack-protector-strong, -fstack-clash-protection, -D_FORTIFY_SOURCE=3 and
# -Wl,-z,relro,-z,now.
set(callerCompile -O2 -fexceptions -fstack-protector -fno-stack-clash-protection -D_FORTIFY_SOURCE=2)
set(callerLink -Wl,-z,lazy -Wl,-O1)

# Configures the programs alone into SCRATCH/<name> with the environment given.
function(configure name)
  file(REMOVE_RECURSE ${SCRATCH}/${name})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=CXXFLAGS --unset=LDFLAGS ${ARGN}
            ${CMAKE_COMMAND} -S ${SOURCE} -B ${SCRATCH}/${name} -G Ninja
            -DCMAKE_MAKE_PROGRAM=${NINJA} -DCMAKE_CXX_COMPILER=${COMPILER}
            -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCONSOLE_STATIC_PROGRAMS=${STATIC_PROGRAMS}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configure with ${ARGN} failed:\n${output}")
  endif()
endfunction()

# The compile lines of a build by object file, each as a list of words up to the -o.
function(read_compile_lines name)
  file(READ ${SCRATCH}/${name}/compile_commands.json json)
  string(JSON count LENGTH "${json}")
  math(EXPR last "${count} - 1")
  set(objects "")
  foreach(i RANGE ${last})
    string(JSON command GET "${json}" ${i} command)
    separate_arguments(words UNIX_COMMAND "${command}")
    list(FIND words -o at)
    math(EXPR objectAt "${at} + 1")
    list(GET words ${objectAt} object)
    math(EXPR flagCount "${at} - 1")
    list(SUBLIST words 1 ${flagCount} flags)
    string(MAKE_C_IDENTIFIER "${object}" key)
    set(${name}_${key} "${flags}" PARENT_SCOPE)
    list(APPEND objects ${object})
  endforeach()
  set(${name}_objects "${objects}" PARENT_SCOPE)
endfunction()

# The link lines of the six programs, each as a list of the words before its first object
# file (the flags; the libraries follow the objects).
set(programs textitems itemlife xortable numecho numconv yesno)
function(read_link_lines name)
  foreach(program IN LISTS programs)
    execute_process(COMMAND ${NINJA} -C ${SCRATCH}/${name} -t commands programs/${program}
                    OUTPUT_VARIABLE commands RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "ninja -t commands programs/${program} failed in ${name}")
    endif()
    string(REGEX MATCH "[^\n]* -o programs/${program} [^\n]*" line "${commands}")
    separate_arguments(words UNIX_COMMAND "${line}")
    # ": && <compiler> <flags> <objects> -o ...": the generator's own words come first.
    list(FIND words "&&" at)
    math(EXPR at "${at} + 2")
    list(SUBLIST words ${at} -1 rest)
    set(flags "")
    foreach(word IN LISTS rest)
      if(word MATCHES "\\.o$")
        break()
      endif()
      list(APPEND flags "${word}")
    endforeach()
    if(NOT flags)
      message(FATAL_ERROR "no link line for programs/${program} in ${name}:\n${commands}")
    endif()
    set(${name}_link_${program} "${flags}" PARENT_SCOPE)
  endforeach()
endfunction()

# Where the last run of `block`'s words, in order, starts in `words`; -1 when nowhere.
function(find_last_block words block resultVariable)
  list(LENGTH words n)
  list(LENGTH block m)
  set(found -1)
  if(m GREATER 0 AND n GREATER_EQUAL m)
    math(EXPR lastStart "${n} - ${m}")
    foreach(start RANGE ${lastStart})
      list(SUBLIST words ${start} ${m} candidate)
      if(candidate STREQUAL block)
        set(found ${start})
      endif()
    endforeach()
  endif()
  set(${resultVariable} ${found} PARENT_SCOPE)
endfunction()

# Fails the check for `what` when a word of `own` (the project's line) that the caller does
# not give comes after the start of the caller's last block in `mixed` (the caller's line).
set(failures "")
function(check_line what own mixed block)
  list(JOIN mixed " " lineText)
  find_last_block("${mixed}" "${block}" blockAt)
  if(blockAt LESS 0)
    list(JOIN block " " blockText)
    set(failures "${failures}\n${what}: the caller's flags (${blockText}) are missing: ${lineText}"
        PARENT_SCOPE)
    return()
  endif()
  set(late "")
  foreach(word IN LISTS own)
    # The language standard is a requirement of the code, not a default to override.
    if(word IN_LIST block OR word MATCHES "^-std=")
      continue()
    endif()
    set(lastAt -1)
    set(i 0)
    foreach(candidate IN LISTS mixed)
      if(candidate STREQUAL word)
        set(lastAt ${i})
      endif()
      math(EXPR i "${i} + 1")
    endforeach()
    if(lastAt GREATER blockAt)
      string(APPEND late " ${word}")
    endif()
  endforeach()
  if(late)
    string(APPEND failures "\n${what}: the project's${late} after the caller's flags: ${lineText}")
  endif()
  if("-D_FORTIFY_SOURCE=3" IN_LIST mixed)
    string(APPEND failures "\n${what}: the project's _FORTIFY_SOURCE level beside the caller's")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

list(JOIN callerCompile " " compileText)
list(JOIN callerLink " " linkText)
configure(plain)
configure(packager CXXFLAGS=${compileText} LDFLAGS=${linkText})
read_compile_lines(plain)
read_compile_lines(packager)
read_link_lines(plain)
read_link_lines(packager)

if(NOT plain_objects)
  message(FATAL_ERROR "no compile lines in ${SCRATCH}/plain/compile_commands.json")
endif()
foreach(object IN LISTS plain_objects)
  string(MAKE_C_IDENTIFIER "${object}" key)
  # The project's contrary defaults are on the line, so the order is what decides.
  foreach(own -fno-exceptions -fstack-clash-protection)
    if(NOT own IN_LIST plain_${key})
      string(APPEND failures "\n${object}: the project's ${own} is not on its compile line")
    endif()
  endforeach()
  check_line("compiling ${object}" "${plain_${key}}" "${packager_${key}}" "${callerCompile}")
endforeach()
foreach(program IN LISTS programs)
  if(NOT "-Wl,-z,relro,-z,now" IN_LIST plain_link_${program})
    string(APPEND failures "\nlinking ${program}: the project's -Wl,-z,relro,-z,now is not on the line")
  endif()
  check_line("linking ${program}" "${plain_link_${program}}" "${packager_link_${program}}"
             "${callerLink}")
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH plain_objects objectCount)
message(STATUS "ok: the caller's flags come last on ${objectCount} compile lines and on the link lines of ${programs}")
