/*
 * Turns script source into storable bytes and such bytes back into a runnable script. Encoding
 * goes from source to stencil to buffer to the caller's vector; decoding goes from bytes to
 * stencil to a script in the current realm. Both directions set their options through one helper,
 * and the installed build id ties the bytes to one engine build.
 */
#include "jsb_bytecode.h"

#include <js/BuildId.h>
#include <js/CompileOptions.h>
#include <js/SourceText.h>
#include <js/Transcoding.h>
#include <js/experimental/JSStencil.h>

namespace {
// A ".jsc" is only valid for the script engine build that wrote it.
bool buildIdOp(JS::BuildIdCharVector* id) {
    static const char kId[] = "tvm-jsc-1/mozjs-102";
    // The -1 leaves the terminating NUL out of the id.
    return id->append(kId, sizeof kId - 1);
}

void setOptions(JS::CompileOptions& options, const std::string& fileName) {
    options.setFileAndLine(fileName.c_str(), 1);
    // Inner functions are compiled now rather than lazily, so the stencil carries their bytecode
    // too.
    options.setForceFullParse();
}
}  // namespace

void jsb_install_bytecode_build_id() { JS::SetProcessBuildIdOp(buildIdOp); }

bool jsb_encode_script(JSContext* cx, const std::string& source, const std::string& fileName,
                       std::vector<uint8_t>* out) {
    JS::CompileOptions options(cx);
    setOptions(options, fileName);
    JS::SourceText<mozilla::Utf8Unit> text;
    if (!text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed)) return false;
    RefPtr<JS::Stencil> stencil = JS::CompileGlobalScriptToStencil(cx, options, text);
    if (!stencil) return false;
    JS::TranscodeBuffer buffer;
    if (JS::EncodeStencil(cx, stencil, buffer) != JS::TranscodeResult::Ok) return false;
    // Written only on success; after a failure the caller's vector is unchanged.
    out->assign(buffer.begin(), buffer.end());
    return true;
}

JSScript* jsb_decode_script(JSContext* cx, const uint8_t* data, size_t size, const std::string& fileName) {
    if (!data || size == 0 || !JS::IsTranscodingBytecodeAligned(data)) return nullptr;
    JS::CompileOptions options(cx);
    setOptions(options, fileName);
    RefPtr<JS::Stencil> stencil;
    JS::TranscodeRange range(data, size);
    if (JS::DecodeStencil(cx, JS::DecodeOptions(options), range, getter_AddRefs(stencil)) != JS::TranscodeResult::Ok ||
        !stencil)
        return nullptr;
    return JS::InstantiateGlobalStencil(cx, JS::InstantiateOptions(options), stencil);
}
