# Sanitizer and fuzzing builds. Both instrument every target of the tree; the programs that run at
# build time to make the content are left plain (moonfable_unsanitized), because the system
# libraries they drive (fontconfig, cairo) keep caches for the life of the process and stb's PNG
# writer shifts negative values by design, and a report there would stop the build, not find a
# fault of ours.
#
#   MOONFABLE_SANITIZE: address and undefined-behaviour sanitizers, leak checking at exit, any
#     undefined behaviour fatal. The tests run with cmake/lsan.supp (system libraries only).
#   MOONFABLE_FUZZ: clang only; the libraries are built for libFuzzer and tests/fuzz adds one
#     target per reader of outside data. Meant for a build folder of its own (make fuzz).
option(MOONFABLE_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
option(MOONFABLE_FUZZ "Build the libFuzzer targets of tests/fuzz (clang; a build folder of its own)" OFF)

set(MOONFABLE_SANITIZER_FLAGS "")
if(MOONFABLE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MOONFABLE_FUZZ needs clang: configure with -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(MOONFABLE_SANITIZER_FLAGS -fsanitize=fuzzer-no-link,address,undefined)
elseif(MOONFABLE_SANITIZE)
  set(MOONFABLE_SANITIZER_FLAGS -fsanitize=address,undefined)
endif()

if(MOONFABLE_SANITIZER_FLAGS)
  add_compile_options(${MOONFABLE_SANITIZER_FLAGS} -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(${MOONFABLE_SANITIZER_FLAGS})
endif()

# A build-time generator: no instrumentation, whatever the build's settings.
function(moonfable_unsanitized target)
  if(MOONFABLE_SANITIZER_FLAGS AND TARGET ${target})
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
    target_link_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()
