#pragma once
// The two natives the game program gives its scripts: __qzPcRestart and __qzPcSetDefaultServer.
#include <jsapi.h>

#include <string>

void host_natives_register_module(JSContext* cx, JS::HandleObject global);

namespace host {

// Source that defines QZ_PC_BOOT: {server: "<address>", version: "<client version>"}.
// The address alphabet holds no quote or backslash, so nothing needs escaping.
std::string bootObjectSource(const std::string& serverAddress);

}  // namespace host
