/*
 * Parses JSON text into a rapidjson document with a limit on nesting. The reader sends its events
 * to a handler that counts open objects and arrays and passes the events on to the document, which
 * builds the values.
 */
#include "extension/LimitedJson.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstdint>

namespace engine {
namespace extension {

namespace {

// The document's own handler, counting how deep the values nest.
class DepthLimitedHandler {
public:
    DepthLimitedHandler(rapidjson::Document& doc, int maxDepth) : _doc(doc), _maxDepth(maxDepth) {}
    bool Null() { return _doc.Null(); }
    bool Bool(bool b) { return _doc.Bool(b); }
    bool Int(int i) { return _doc.Int(i); }
    bool Uint(unsigned u) { return _doc.Uint(u); }
    bool Int64(int64_t i) { return _doc.Int64(i); }
    bool Uint64(uint64_t u) { return _doc.Uint64(u); }
    bool Double(double d) { return _doc.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return _doc.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return _doc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return _doc.Key(s, n, copy); }
    // Returning false makes the reader stop with an error. With a limit of 2, [[1]] passes and
    // [[[1]]] fails at the third bracket.
    bool StartObject() { return ++_depth <= _maxDepth && _doc.StartObject(); }
    bool EndObject(rapidjson::SizeType n) {
        --_depth;
        return _doc.EndObject(n);
    }
    bool StartArray() { return ++_depth <= _maxDepth && _doc.StartArray(); }
    bool EndArray(rapidjson::SizeType n) {
        --_depth;
        return _doc.EndArray(n);
    }

private:
    rapidjson::Document& _doc;
    int _maxDepth;
    int _depth = 0;
};

}  // namespace

bool parseLimitedJson(const std::string& text, rapidjson::Document* doc, int maxDepth) {
    bool ok = false;
    auto generate = [&](rapidjson::Document& target) {
        DepthLimitedHandler handler(target, maxDepth);
        rapidjson::MemoryStream memory(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(memory);
        rapidjson::Reader reader;
        // The iterative parser keeps its state on the heap, so deep text does not use up the call
        // stack. Parsing stops after the first complete value, so text following it is not
        // checked.
        ok = !reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(in, handler).IsError();
        return ok;
    };
    doc->Populate(generate);
    // Populate leaves the document's former value in place when the generator fails, so it is
    // cleared here.
    if (!ok) doc->SetNull();
    return ok;
}

}  // namespace extension
}  // namespace engine
