# Packs SOURCE into a new resource root with the key installed beside the store, then puts it in
# ROOT's place, so no file of an older pack is left behind.
#   cmake -DPACK=<qz_asset_pack> -DKEY=<key file> -DSOURCE=<folder> -DROOT=<folder> -DSTAMP=<file>
#         -P PackResources.cmake
set(staging "${ROOT}.new")
file(REMOVE_RECURSE "${staging}")
execute_process(COMMAND "${PACK}" --key-file "${KEY}" --install-key "${SOURCE}" "${staging}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  file(REMOVE_RECURSE "${staging}")
  message(FATAL_ERROR "packing ${SOURCE} failed:\n${out}")
endif()
file(REMOVE_RECURSE "${ROOT}")
file(RENAME "${staging}" "${ROOT}")
file(TOUCH "${STAMP}")
