/*
 * Collects document text in fixed-size chunks and passes them to the file helper as a list of
 * pieces. Elements write straight through to the writer in call order, so attributes must come
 * before the first child, and a child must be closed before its parent goes on. Once memory runs
 * out, further text is ignored and saving fails.
 */
#include "core/XmlWriter.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/FileHelpers.h"
#include "core/Log.h"
#include "core/TextHelpers.h"

namespace mw::core
{

namespace
{

constexpr char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

} // namespace

CXmlWriter::CXmlWriter(bool writeHeader)
{
    AddChunk();
    if (writeHeader)
        Write(kHeader, sizeof(kHeader) - 1);
}

CXmlWriter::~CXmlWriter() = default;

bool CXmlWriter::AddChunk()
{
    std::unique_ptr<char[]> chunk(new (std::nothrow) char[kChunkSize]);
    if (chunk)
    {
        // The chunk's own allocation cannot throw, but growing the vector can; both cases reach
        // the same failure path below.
        try
        {
            m_Chunks.push_back(std::move(chunk));
            m_Used = 0;
            return true;
        }
        catch (const std::bad_alloc&)
        {
        }
    }
    if (!m_Failed)
        CLog::GetInstance().Print("xmlwriter", 3, "Out of memory while building a document");
    // Nothing clears this flag, so the message above is logged once per writer.
    m_Failed = true;
    return false;
}

void CXmlWriter::Write(const char* text, int length)
{
    // The flag also covers a failed first chunk, when m_Chunks is empty and back() would be
    // invalid.
    if (!text || m_Failed)
        return;
    size_t left = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    while (left > 0)
    {
        if (m_Used == kChunkSize && !AddChunk())
            return;
        // With 262140 bytes used, a 10-byte text puts 4 bytes here and 6 in the next chunk.
        size_t take = kChunkSize - m_Used;
        if (take > left)
            take = left;
        std::memcpy(m_Chunks.back().get() + m_Used, text, take);
        m_Used += take;
        text += take;
        left -= take;
    }
}

void CXmlWriter::WriteEscaped(const char16_t* text)
{
    if (!text)
        return;
    std::string escaped = XmlEscapeWide(text);
    Write(escaped.data(), static_cast<int>(escaped.size()));
}

bool CXmlWriter::SaveToFile(const char16_t* path) const
{
    if (!path)
        return false;
    std::vector<std::string_view> pieces;
    // A failed writer leaves pieces empty, which the check below turns into a failed save before
    // the old file is touched.
    if (!m_Failed)
        for (size_t i = 0; i < m_Chunks.size(); ++i)
            pieces.emplace_back(m_Chunks[i].get(), i + 1 == m_Chunks.size() ? m_Used : kChunkSize);
    if (pieces.empty() || !ReplaceDiskFile(path, pieces))
    {
        CLog::GetInstance().PrintW("xmlwriter", 3, u"Cannot open file to save (\"%ls\")", path);
        return false;
    }
    return true;
}

CXmlWriter::CElement::CElement(CXmlWriter& writer, const char* name)
    : m_Name(name ? name : ""), m_Writer(&writer), m_Depth(0)
{
    Begin();
}

CXmlWriter::CElement::CElement(CElement& parent, const char* name)
    : m_Name(name ? name : ""), m_Writer(parent.m_Writer), m_Depth(parent.m_Depth + 1)
{
    // The parent's start tag was left open for attributes, so its first child must finish it.
    if (!parent.m_HasContent)
    {
        m_Writer->Write(">\n", 2);
        parent.m_HasContent = true;
    }
    Begin();
}

void CXmlWriter::CElement::Begin()
{
    m_Writer->Write("<", 1);
    m_Writer->Write(m_Name);
    // This blank and the one after each attribute separate whatever follows, so attributes need no
    // leading space.
    m_Writer->Write(" ", 1);
}

void CXmlWriter::CElement::WriteAttribute(const char* name, const char* value)
{
    WriteEscapedAttribute(name, XmlEscape(value ? value : ""));
}

void CXmlWriter::CElement::WriteAttributeW(const char* name, const char16_t* value)
{
    WriteEscapedAttribute(name, XmlEscapeWide(value ? value : u""));
}

void CXmlWriter::CElement::WriteEscapedAttribute(const char* name, const std::string& escaped)
{
    m_Writer->Write(name ? name : "");
    m_Writer->Write("=\"", 2);
    m_Writer->Write(escaped.data(), static_cast<int>(escaped.size()));
    m_Writer->Write("\" ", 2);
}

void CXmlWriter::CElement::Close()
{
    if (m_Closed)
        return;
    m_Closed = true;
    if (m_HasContent)
    {
        m_Writer->Write("</", 2);
        m_Writer->Write(m_Name);
        m_Writer->Write(">\n", 2);
    }
    else
    {
        m_Writer->Write("/>\n", 3);
    }
}

const char* IntToString(int value)
{
    // The longest value, -2147483648, needs 12 bytes with its terminator.
    static char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    return buffer;
}

const char* BoolToString(bool value)
{
    return value ? "true" : "false";
}

} // namespace mw::core
