# The fuzz build's picture decoders: instrumented static builds of libpng and libjpeg-turbo made by
# scripts/setup-fuzz-deps (MOONFABLE_FUZZ_DECODERS, its folder), under the target names pkg-config
# gives the other builds, so the fuzzer is guided by the decoders' own code and the sanitizers see it.
if(NOT EXISTS "${MOONFABLE_FUZZ_DECODERS}/lib/libpng16.a" OR NOT EXISTS "${MOONFABLE_FUZZ_DECODERS}/lib/libjpeg.a")
  message(FATAL_ERROR "No instrumented decoders in '${MOONFABLE_FUZZ_DECODERS}': run scripts/setup-fuzz-deps")
endif()
foreach(_decoder PNG:libpng16.a JPEG:libjpeg.a)
  string(REPLACE ":" ";" _parts ${_decoder})
  list(GET _parts 0 _name)
  list(GET _parts 1 _file)
  add_library(PkgConfig::${_name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(PkgConfig::${_name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${MOONFABLE_FUZZ_DECODERS}/include"
    INTERFACE_LINK_LIBRARIES "${MOONFABLE_FUZZ_DECODERS}/lib/${_file};z")
endforeach()
