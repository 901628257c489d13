#pragma once
// JSON that comes from a server or from the update folder, read without recursion and with a
// bound on how deep its values nest.
#include <rapidjson/document.h>

#include <string>

namespace engine {
namespace extension {

// Reads the text into doc with the iterative reader (text after the first value is ignored), and
// stops at a value nested deeper than maxDepth: neither the stack nor a tree of millions of empty
// arrays can grow from a hostile text. False (doc null) for text that is no JSON or nests too deep.
bool parseLimitedJson(const std::string& text, rapidjson::Document* doc, int maxDepth);

}  // namespace extension
}  // namespace engine
