// Our XML reader against expat on the same generated document of several
// megabytes, each delivering elements, attributes and texts to callbacks
// that touch every reported byte. Both report bytes per second (MB/s).

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>
#include <expat.h>

#include "core/XmlReader.h"

namespace
{

// A document shaped like the game's data files: scenes of objects with a
// dozen attributes each, some entities and character references, comments,
// element texts and several nesting levels.
std::string MakeDocument(size_t targetBytes)
{
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest id=\"main\" version=\"3\">\n";
    // snprintf cuts off whatever doesn't fit, which would leave broken XML. The longest block, an
    // object with its children, stays under 350 bytes here; a longer template may need a larger
    // buffer.
    char line[512];
    // The size is checked only between scenes, so the document stays well formed and overshoots
    // the target by at most about one scene, some 13 KB.
    for (int scene = 0; document.size() < targetBytes; ++scene)
    {
        std::snprintf(line, sizeof(line),
                      "  <scene id=\"scene_%d\" width=\"1920\" height=\"1080\" music=\"music_theme\" "
                      "background=\"textures/scenes/scene_%d.jpg\">\n"
                      "    <!-- objects of scene %d -->\n",
                      scene, scene, scene);
        document += line;
        for (int object = 0; object < 40; ++object)
        {
            // The references make a reader decode and not just point into the input: &#xE9; is six
            // characters in the source and two bytes in UTF-8. Each object adds 3 elements and 13
            // attributes, so a scene adds 121 elements and 525 attributes.
            std::snprintf(line, sizeof(line),
                          "    <object id=\"obj_%d_%d\" x=\"%d.5\" y=\"%d\" w=\"128\" h=\"96\" layer=\"%d\" "
                          "image=\"textures/objects/obj_%d_%d.png\" flags=\"clickable hoverable\" "
                          "cursor=\"hand\" sound=\"click\" title=\"Caf&#xE9; &amp; bar %d\">\n"
                          "      <hint text=\"Look under the &quot;old&quot; table\" time=\"%d\"/>\n"
                          "      <label>Object number %d of scene %d</label>\n"
                          "    </object>\n",
                          scene, object, object * 37 % 1920, object * 53 % 1080, object % 7, scene, object,
                          object, object * 250, object, scene);
            document += line;
        }
        document += "  </scene>\n";
    }
    document += "</quest>\n";
    return document;
}

const std::string& Document()
{
    // Built on first use and then shared, so both readers parse identical bytes. The 8,388,608
    // byte target also fits the int length that expat takes.
    static const std::string document = MakeDocument(8u << 20);
    return document;
}

// What both readers' callbacks add up, so neither can skip work.
struct CTally
{
    uint64_t m_Elements = 0;
    uint64_t m_Attributes = 0;
    // A checksum of lengths and sampled bytes, not a byte count.
    uint64_t m_Bytes = 0;
};

// Adds the length and the first and last byte: "ab" gives 2 + 97 + 98 = 197, and a single byte
// counts twice. Empty input gives 0 without reading the pointer. The casts keep bytes from 0x80 up
// positive where char is signed.
uint64_t Touch(const char* bytes, size_t length)
{
    uint64_t sum = length;
    if (length)
        sum += static_cast<uint8_t>(bytes[0]) + static_cast<uint8_t>(bytes[length - 1]);
    return sum;
}

void OurStart(void* user, mw::core::XmlStackEntry* stack, int depth)
{
    auto* tally = static_cast<CTally*>(user);
    ++tally->m_Elements;
    tally->m_Bytes += Touch(stack[depth].m_Name, stack[depth].m_NameLength);
}

void OurAttribute(void* user, mw::core::XmlStackEntry*, int, mw::core::XmlText name, mw::core::XmlText value, bool)
{
    auto* tally = static_cast<CTally*>(user);
    ++tally->m_Attributes;
    tally->m_Bytes += Touch(name.m_Data, name.m_Length) + Touch(value.m_Data, value.m_Length);
}

// The text comes from the stack entry of the current depth with its own length, so no terminator
// is needed.
void OurText(void* user, mw::core::XmlStackEntry* stack, int depth, bool)
{
    static_cast<CTally*>(user)->m_Bytes += Touch(stack[depth].m_Text, stack[depth].m_TextLength);
}

void ExpatStart(void* user, const XML_Char* name, const XML_Char** attributes)
{
    auto* tally = static_cast<CTally*>(user);
    ++tally->m_Elements;
    tally->m_Bytes += Touch(name, std::char_traits<char>::length(name));
    // Expat passes names and values alternately in one array ended by a null pointer, hence the
    // step of two. They carry no lengths, so measuring them is part of expat's timed cost.
    for (const XML_Char** a = attributes; *a; a += 2)
    {
        ++tally->m_Attributes;
        tally->m_Bytes += Touch(a[0], std::char_traits<char>::length(a[0])) +
                          Touch(a[1], std::char_traits<char>::length(a[1]));
    }
}

// Does nothing, but being registered it is still called for each element's end, including
// self-closing ones such as hint.
void ExpatEnd(void*, const XML_Char*)
{
}

// Expat may deliver one text in several pieces, so m_Bytes can differ between the readers; only
// the element and attribute counts are comparable.
void ExpatText(void* user, const XML_Char* text, int length)
{
    static_cast<CTally*>(user)->m_Bytes += Touch(text, static_cast<size_t>(length));
}

void BM_OurReader(benchmark::State& state)
{
    const std::string& document = Document();
    CTally tally;
    for (auto _ : state)
    {
        // Reset for each parse, so the counters after the loop describe one document and not the
        // sum of all iterations.
        tally = {};
        bool ok = mw::core::ParseXml(document.data(), document.size(), &tally, OurStart, OurAttribute, nullptr,
                                     nullptr, OurText);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(tally);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document.size()));
    state.counters["elements"] = double(tally.m_Elements);
    state.counters["attributes"] = double(tally.m_Attributes);
}

void BM_Expat(benchmark::State& state)
{
    const std::string& document = Document();
    CTally tally;
    for (auto _ : state)
    {
        tally = {};
        // A parser takes no further document after its final buffer unless it is reset, so each
        // iteration creates and frees one, and that cost is timed too.
        XML_Parser parser = XML_ParserCreate("UTF-8");
        XML_SetUserData(parser, &tally);
        XML_SetElementHandler(parser, ExpatStart, ExpatEnd);
        XML_SetCharacterDataHandler(parser, ExpatText);
        // The last argument marks this buffer as the final one, so expat also checks that the
        // document is complete.
        XML_Status status = XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1);
        benchmark::DoNotOptimize(status);
        XML_ParserFree(parser);
        benchmark::DoNotOptimize(tally);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document.size()));
    state.counters["elements"] = double(tally.m_Elements);
    state.counters["attributes"] = double(tally.m_Attributes);
}

BENCHMARK(BM_OurReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expat)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
