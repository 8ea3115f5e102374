#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace mw::core
{

// Builds an XML document as text in memory and writes it to a file in one
// go; serves the files written for the player (settings, profiles). Output is
// one element per line without indentation, a blank after every attribute:
//     <?xml version="1.0" encoding="UTF-8"?>
//     <settings volume="80" >
//     <profile name="Ann" />
//     </settings>
// Elements carry attributes and child elements only, no text.
class CXmlWriter
{
public:
    // One element in document order. Attributes are written as they come; the
    // start tag is finished only when the first child or the end is written.
    // Elements are closed explicitly, children before their parent.
    class CElement
    {
    public:
        // Starts an outermost element. `name` must outlive the element.
        CElement(CXmlWriter& writer, const char* name);
        // Starts a child element, finishing the parent's start tag on its first child.
        CElement(CElement& parent, const char* name);

        // Writes name="value", the value XML-escaped byte by byte (UTF-8 passes unchanged).
        void WriteAttribute(const char* name, const char* value);
        // Writes the attribute with the value converted to UTF-8 and escaped.
        void WriteAttributeW(const char* name, const char16_t* value);
        // Ends the element; a second Close does nothing.
        void Close();

    private:
        // Writes "<name ".
        void Begin();
        void WriteEscapedAttribute(const char* name, const std::string& escaped);

        const char* m_Name;
        // A child element has been written.
        bool m_HasContent = false;
        bool m_Closed = false;
        CXmlWriter* m_Writer;
        // 0 for an outermost element.
        int m_Depth;
    };

    // Bytes of one chunk of the document; written text never moves.
    static constexpr size_t kChunkSize = 262144;

    // With `writeHeader` the document starts with the XML declaration line.
    explicit CXmlWriter(bool writeHeader);
    ~CXmlWriter();
    CXmlWriter(const CXmlWriter&) = delete;
    CXmlWriter& operator=(const CXmlWriter&) = delete;

    // Appends bytes as they are; length -1 means up to the text's zero.
    void Write(const char* text, int length = -1);
    // Appends a zero-terminated wide text as UTF-8 with XML escapes.
    void WriteEscaped(const char16_t* text);

    // Writes the document to "<path>.tmp", commits it to the disk and renames
    // it over `path`, so a failure at any step leaves the old file as it was.
    // On failure logs "Cannot open file to save (\"<path>\")" (channel
    // "xmlwriter", level 3), removes the temporary file and returns false.
    // The writer keeps its contents either way.
    bool SaveToFile(const char16_t* path) const;

    size_t GetChunkCount() const { return m_Chunks.size(); }

private:
    // Appends an empty chunk; false (and the writer marked failed) when memory runs out.
    bool AddChunk();

    std::vector<std::unique_ptr<char[]>> m_Chunks;
    // Bytes used in the last chunk; every other chunk is full.
    size_t m_Used = 0;
    // Memory ran out and text was lost: the document is not saved.
    bool m_Failed = false;
};

// The integer in decimal in one shared buffer, valid until the next call (main thread only).
const char* IntToString(int value);
// "true" or "false".
const char* BoolToString(bool value);

} // namespace mw::core
