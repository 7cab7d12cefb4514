#pragma once
// An XML part read as a stream of events, fed in pieces as it inflates (expat): a part of any
// size costs only what its handler keeps. Element and attribute names are given without their
// namespace prefix; `namespaced` tells whether an attribute had one ("r:id").
// The handler may throw: the exception stops the parse and leaves feed() or finish().
// [UI thread]: one stream per part.
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

struct XmlAttribute {
    std::string_view name;
    bool namespaced = false;
    std::string_view value;
};

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void startElement(std::string_view name, const std::vector<XmlAttribute>& attributes) = 0;
    virtual void endElement(std::string_view name) = 0;
    virtual void characters(std::string_view text) = 0;

    // The value of attribute `name`; `namespaced` asks for the prefixed one ("r:id").
    static std::string attribute(
        const std::vector<XmlAttribute>& attributes, std::string_view name, bool namespaced = false);
};

class XmlStream {
public:
    XmlStream(XmlHandler& handler, std::string partName);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // False, with reason(), when the text so far is not well-formed XML.
    bool feed(std::string_view piece);
    // The end of the part: false when the document is not complete.
    bool finish();
    const std::string& reason() const { return m_reason; }

    // Called from the parser's callbacks only.
    void deliverStart(const char* name, const char** attributes);
    void deliverEnd(const char* name);
    void deliverText(const char* text, int length);

private:
    bool parse(const char* bytes, int length, bool last);
    template<typename Call> void guarded(Call call);

    struct Parser;
    std::unique_ptr<Parser> m_parser;
    XmlHandler& m_handler;
    std::string m_partName;
    std::string m_reason;
    std::exception_ptr m_thrown;
    std::vector<XmlAttribute> m_attributes;
};

} // namespace qvr
