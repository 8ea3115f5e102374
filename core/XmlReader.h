#pragma once

#include <cstddef>
#include <cstdint>

namespace mw::core
{

// A run of bytes: a pointer to the first byte and a count. Names and plain
// values point into the parsed buffer; decoded texts (those that held "&")
// point into the reader's scratch buffer and are valid only during the callback.
struct XmlText
{
    const char* m_Data = nullptr;
    uint32_t m_Length = 0;
};

// One open element. The reader fills the name and text fields; the three
// user words belong to the callbacks (pointer-sized, so they can hold a node
// pointer) and are never touched by the reader.
struct XmlStackEntry
{
    // First byte of the element name in the input.
    const char* m_Name;
    uint32_t m_NameLength;
    uintptr_t m_User0;
    uintptr_t m_User1;
    uintptr_t m_User2;
    // Start of the element's text (just after the start tag's ">"), or null
    // once a child element or a comment has been seen inside it.
    const char* m_Text;
    // Bytes of the text; set when the element's end tag is reached.
    uint32_t m_TextLength;
};

// Entries of the element stack; at most kXmlMaxDepth elements are open at once.
constexpr int kXmlStackSize = 64;
constexpr int kXmlMaxDepth = 63;

// Callbacks; `depth` is the index of the current element in `stack`.
using XmlElementCallback = void (*)(void* user, XmlStackEntry* stack, int depth);
using XmlAttributeCallback = void (*)(void* user, XmlStackEntry* stack, int depth, XmlText name, XmlText value,
                                      bool utf8);
using XmlTextCallback = void (*)(void* user, XmlStackEntry* stack, int depth, bool utf8);

// Scans an XML document in place, in one pass, reporting it through the
// callbacks (each may be null):
// - onStartElement after an element's name, before its attributes;
// - onAttribute once per attribute, in document order;
// - onStartTagEnd when the start tag's ">" or "/>" is reached;
// - onText at the end tag of an element that holds no child element and no
//   comment (stack[depth] text and length describe it);
// - onEndElement for "/>" right after onStartTagEnd, for an end tag after onText.
// The accepted subset: a declaration containing "xml" before the first ">"
// ("utf-8"/"UTF-8" in it sets the UTF-8 flag handed to the callbacks),
// elements, quoted attributes, the five predefined entities, one-byte
// character references ("&#NN;", "&#xHH;"), comments; names of ASCII letters,
// digits and "_". Mismatched end-tag names, text outside elements, unquoted
// values and unknown entities are tolerated.
// The buffer need not end with a zero; nothing outside it is ever read.
// Returns false when the buffer holds no ">" or the declaration lacks "xml"
// (then no callback is called), and when the scan stops at a broken limit:
// nesting deeper than kXmlMaxDepth, an end tag with no open element, a tag,
// value or comment cut off by the end of the buffer, or a buffer of 4 GiB or
// more. Returns true otherwise, also when a stray "/" in a start tag stops the scan.
bool ParseXml(const char* data, size_t size, void* user, XmlElementCallback onStartElement,
              XmlAttributeCallback onAttribute, XmlElementCallback onStartTagEnd, XmlElementCallback onEndElement,
              XmlTextCallback onText);

} // namespace mw::core
