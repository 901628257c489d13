# Writes a fresh random asset key (64 hexadecimal digits) readable by its owner only, unless the
# file exists.
#   cmake -DKEY=<file> -P MakeKey.cmake
if(EXISTS "${KEY}")
  return()
endif()
file(READ /dev/urandom bytes LIMIT 32 HEX)
string(LENGTH "${bytes}" length)
if(NOT length EQUAL 64)
  message(FATAL_ERROR "no random bytes for the asset key")
endif()
set(temp "${KEY}.new")
file(WRITE "${temp}" "")
file(CHMOD "${temp}" PERMISSIONS OWNER_READ OWNER_WRITE)
file(APPEND "${temp}" "${bytes}\n")
file(RENAME "${temp}" "${KEY}")
