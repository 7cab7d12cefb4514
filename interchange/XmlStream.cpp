/*
 * Wraps an expat parser in namespace mode so that each start tag, end tag and run of text reaches
 * an XmlHandler, with names cut to their local part. The constructor registers three callbacks
 * that cast the user-data pointer back to this stream and forward to the deliver methods. Each of
 * those runs the handler inside guarded: a handler exception is kept, the parser is stopped, and
 * parse throws it again once XML_Parse returns. Call feed any number of times, then finish once so
 * expat can check that the document is complete.
 */
#include "interchange/XmlStream.h"

#include <expat.h>

#include <climits>
#include <cstring>

namespace qvr {

namespace {

// Names come as "namespace-uri\x01local" when they have a namespace.
constexpr char kSeparator = '\x01';

std::string_view localName(const char* name, bool& namespaced)
{
    // The returned view points into `name` itself, after the separator when there is one:
    // "uri\x01id" gives "id" with namespaced true.
    const char* separator = std::strchr(name, kSeparator);
    namespaced = separator != nullptr;
    return separator != nullptr ? std::string_view(separator + 1) : std::string_view(name);
}

} // namespace

// Holds the expat handle behind the header's forward declaration; the parser is freed only if it
// was created.
struct XmlStream::Parser {
    XML_Parser parser = nullptr;
    ~Parser()
    {
        if (parser != nullptr)
            XML_ParserFree(parser);
    }
};

// The first attribute whose local name matches wins. With namespaced true a prefixed attribute is
// required, while false accepts either form. No match gives an empty string, which cannot be told
// apart from an empty value.
std::string XmlHandler::attribute(
    const std::vector<XmlAttribute>& attributes, std::string_view name, bool namespaced)
{
    for (const XmlAttribute& a : attributes) {
        if (a.name == name && (!namespaced || a.namespaced))
            return std::string(a.value);
    }
    return {};
}

XmlStream::XmlStream(XmlHandler& handler, std::string partName)
    : m_parser(std::make_unique<Parser>())
    , m_handler(handler)
    , m_partName(std::move(partName))
{
    XML_Parser p = XML_ParserCreateNS(nullptr, kSeparator);
    m_parser->parser = p;
    // A failed create leaves the handle null; the constructor does not throw, and the first parse
    // call reports the failure.
    if (p == nullptr)
        return;
    // The callbacks get this pointer back, which is why the header deletes copying.
    XML_SetUserData(p, this);
    XML_SetElementHandler(
        p,
        [](void* self, const XML_Char* name, const XML_Char** attributes) {
            static_cast<XmlStream*>(self)->deliverStart(name, attributes);
        },
        [](void* self, const XML_Char* name) { static_cast<XmlStream*>(self)->deliverEnd(name); });
    XML_SetCharacterDataHandler(p, [](void* self, const XML_Char* text, int length) {
        static_cast<XmlStream*>(self)->deliverText(text, length);
    });
}

XmlStream::~XmlStream() = default;

template<typename Call> void XmlStream::guarded(Call call)
{
    // After a handler has thrown, any callbacks expat still makes before it stops are dropped.
    if (m_thrown)
        return;
    try {
        call();
    } catch (...) {
        // No exception may cross the C parser: it is kept and thrown again once it returns.
        m_thrown = std::current_exception();
        XML_StopParser(m_parser->parser, XML_FALSE);
    }
}

void XmlStream::deliverStart(const char* name, const char** attributes)
{
    guarded([&] {
        // The vector is reused for every element, and its views point into expat's strings, so a
        // handler must copy whatever it keeps past the call.
        m_attributes.clear();
        // Expat passes name/value pairs in one array that ends with a null name.
        for (const char** a = attributes; a[0] != nullptr && a[1] != nullptr; a += 2) {
            XmlAttribute attribute;
            attribute.name = localName(a[0], attribute.namespaced);
            attribute.value = a[1];
            m_attributes.push_back(attribute);
        }
        bool namespaced = false;
        m_handler.startElement(localName(name, namespaced), m_attributes);
    });
}

void XmlStream::deliverEnd(const char* name)
{
    guarded([&] {
        bool namespaced = false;
        m_handler.endElement(localName(name, namespaced));
    });
}

void XmlStream::deliverText(const char* text, int length)
{
    // One run of text may arrive split over several calls.
    guarded([&] { m_handler.characters(std::string_view(text, static_cast<size_t>(length))); });
}

bool XmlStream::parse(const char* bytes, int length, bool last)
{
    XML_Parser p = m_parser->parser;
    if (p == nullptr) {
        m_reason = "the XML reader could not start (out of memory)";
        return false;
    }
    const XML_Status status = XML_Parse(p, bytes, length, last ? XML_TRUE : XML_FALSE);
    // A kept exception wins over the status, which reads as an error after XML_StopParser.
    if (m_thrown)
        std::rethrow_exception(m_thrown);
    if (status == XML_STATUS_ERROR) {
        m_reason = "the part " + m_partName + " is not well-formed XML (line "
            + std::to_string(XML_GetCurrentLineNumber(p)) + ": " + XML_ErrorString(XML_GetErrorCode(p)) + ")";
        return false;
    }
    return true;
}

bool XmlStream::feed(std::string_view piece)
{
    // XML_Parse takes an int length, so a larger piece goes in chunks: 3,000,000,000 bytes go as
    // 2,147,483,647 bytes and then 852,516,353.
    while (piece.size() > static_cast<size_t>(INT_MAX)) {
        if (!parse(piece.data(), INT_MAX, false))
            return false;
        piece.remove_prefix(INT_MAX);
    }
    return parse(piece.data(), static_cast<int>(piece.size()), false);
}

bool XmlStream::finish()
{
    // The last call, with no bytes, lets expat report an element left open or a missing root.
    return parse(nullptr, 0, true);
}

} // namespace qvr
