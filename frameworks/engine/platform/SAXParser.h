#pragma once
#include <cstddef>
#include <string>

namespace engine {

// Receives the events of a SAX parse.
class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    // atts is a null-terminated list of name, value pairs.
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* s, size_t len) = 0;
};

// XML reader that hands elements and text to a delegator (expat underneath). Not reference
// counted.
class SAXParser {
public:
    SAXParser();
    virtual ~SAXParser();
    // Only UTF-8 input is read; the encoding name is accepted for compatibility.
    bool init(const char* encoding);
    bool parse(const char* xmlData, size_t dataLength);
    bool parse(const std::string& filename);
    bool parseIntrusive(char* xmlData, size_t dataLength) { return parse(xmlData, dataLength); }
    void setDelegator(SAXDelegator* delegator) { _delegator = delegator; }
    SAXDelegator* getDelegator() const { return _delegator; }

    static void startElement(void* ctx, const char* name, const char** atts);
    static void endElement(void* ctx, const char* name);
    static void textHandler(void* ctx, const char* s, int len);

private:
    SAXDelegator* _delegator = nullptr;
};

}  // namespace engine
