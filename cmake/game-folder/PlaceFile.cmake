# Copies SRC to DST in one step: the copy is written beside DST and renamed over it, so a program
# that is running from DST keeps its file and the next start finds the new one.
#   cmake -DSRC=<file> -DDST=<file> -P PlaceFile.cmake
get_filename_component(folder "${DST}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(COPY_FILE "${SRC}" "${DST}.new")
file(RENAME "${DST}.new" "${DST}")
