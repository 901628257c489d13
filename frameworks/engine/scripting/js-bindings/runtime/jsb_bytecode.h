#pragma once
// Pre-compiled scripts (".jsc"): encoded script stencils of this script engine build.
#include <jsapi.h>

#include <string>
#include <vector>

// Must run once per process before any encode or decode.
void jsb_install_bytecode_build_id();

// Compiles UTF-8 source into the bytes of a ".jsc"; false (exception pending or not) on failure.
bool jsb_encode_script(JSContext* cx, const std::string& source, const std::string& fileName,
                       std::vector<uint8_t>* out);

// Decodes and instantiates a ".jsc" in the current realm; null when the bytes are not a script of this build.
JSScript* jsb_decode_script(JSContext* cx, const uint8_t* data, size_t size, const std::string& fileName);
