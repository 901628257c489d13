/*
 * Runs expat over a whole XML document in memory and passes its events to the delegator. Expat's
 * user data is the SAXParser itself, which the static handlers cast back to find the delegator;
 * without one, events are dropped. All events arrive before parse() returns, so the delegator must
 * live that long.
 */
#include "platform/SAXParser.h"

#include <expat.h>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {

SAXParser::SAXParser() = default;
SAXParser::~SAXParser() = default;

bool SAXParser::init(const char*) { return true; }

void SAXParser::startElement(void* ctx, const char* name, const char** atts) {
    SAXParser* parser = static_cast<SAXParser*>(ctx);
    if (parser->_delegator) parser->_delegator->startElement(ctx, name, atts);
}

void SAXParser::endElement(void* ctx, const char* name) {
    SAXParser* parser = static_cast<SAXParser*>(ctx);
    if (parser->_delegator) parser->_delegator->endElement(ctx, name);
}

// The text is not null-terminated, so len must travel with it, and expat may deliver one run of
// text in several calls.
void SAXParser::textHandler(void* ctx, const char* s, int len) {
    SAXParser* parser = static_cast<SAXParser*>(ctx);
    if (parser->_delegator && len > 0) parser->_delegator->textHandler(ctx, s, static_cast<size_t>(len));
}

bool SAXParser::parse(const char* xmlData, size_t dataLength) {
    if (!xmlData || dataLength == 0) return false;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) return false;
    XML_SetUserData(parser, this);
    XML_SetElementHandler(
        parser, [](void* ud, const XML_Char* name, const XML_Char** atts) { startElement(ud, name, atts); },
        [](void* ud, const XML_Char* name) { endElement(ud, name); });
    XML_SetCharacterDataHandler(parser, [](void* ud, const XML_Char* s, int len) { textHandler(ud, s, len); });
    // XML_TRUE marks the data as complete, so an element left open is an error. Events sent before
    // an error are not taken back.
    bool ok = XML_Parse(parser, xmlData, static_cast<int>(dataLength), XML_TRUE) == XML_STATUS_OK;
    if (!ok)
        log("SAXParser: %s at line %lu", XML_ErrorString(XML_GetErrorCode(parser)),
            static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)));
    XML_ParserFree(parser);
    return ok;
}

bool SAXParser::parse(const std::string& filename) {
    std::string text = FileUtils::getInstance()->getStringFromFile(filename);
    // An empty file ends here too, reported like an unreadable one.
    if (text.empty()) {
        log("SAXParser: cannot read %s", filename.c_str());
        return false;
    }
    return parse(text.data(), text.size());
}

}  // namespace engine
