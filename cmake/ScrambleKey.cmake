# moonfable_scramble_key(PLAIN SCRAMBLE_HEX OUT_VAR): PLAIN XORed byte by byte with the bytes of
# SCRAMBLE_HEX (repeated), written as the body of a C string literal ("\x8f\xd2..."). The key is
# printable ASCII and every scramble byte has its top bit set, so no byte of the result is zero
# and the literal reads back whole.
function(moonfable_scramble_key plain scramble_hex out_var)
  if(NOT "${plain}" MATCHES "^[!-~]*$")
    message(FATAL_ERROR "the newsletter key may hold printable ASCII only")
  endif()
  string(HEX "${plain}" _hex)
  string(LENGTH "${_hex}" _length)
  string(LENGTH "${scramble_hex}" _key_length)
  set(_literal "")
  set(_at 0)
  set(_key_at 0)
  while(_at LESS _length)
    string(SUBSTRING "${_hex}" ${_at} 2 _byte)
    string(SUBSTRING "${scramble_hex}" ${_key_at} 2 _mix)
    math(EXPR _mixed "0x${_byte} ^ 0x${_mix}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${_mixed}" 2 -1 _mixed)
    string(APPEND _literal "\\x${_mixed}")
    math(EXPR _at "${_at} + 2")
    math(EXPR _key_at "(${_key_at} + 2) % ${_key_length}")
  endwhile()
  set(${out_var} "${_literal}" PARENT_SCOPE)
endfunction()

# moonfable_hex_literal(HEX OUT_VAR): the bytes of HEX as the body of a C string literal.
function(moonfable_hex_literal hex out_var)
  string(REGEX REPLACE "(..)" "\\\\x\\1" _literal "${hex}")
  set(${out_var} "${_literal}" PARENT_SCOPE)
endfunction()
