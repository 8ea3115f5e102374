#pragma once

// Script images written field by field after the record layouts, without the
// compiler, so that compiled and cached images can be compared with them
// byte for byte; and small quest documents compiled for the command tests.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/FixedString.h"
#include "core/Settings.h"
#include "qe/QuestImage.h"
#include "qe/QuestXml.h"
#include "qe/scripts/ScriptCompiler.h"
#include "qe/scripts/ScriptRecords.h"

namespace mw::test
{

using Bytes = std::vector<uint8_t>;
using Arguments = std::vector<std::pair<std::string, std::string>>;

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes U32(uint32_t v)
{
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

inline Bytes U64(uint64_t v)
{
    return Cat({U32(uint32_t(v)), U32(uint32_t(v >> 32))});
}

// 96 bytes: length, capacity 88, hash, 0, the characters, zeros.
inline Bytes Text(const std::string& text)
{
    const uint16_t length = uint16_t(text.size());
    const uint16_t hash = core::CFixedString::CalcHash(text.data(), text.size());
    Bytes out(96, 0);
    const uint8_t header[8] = {uint8_t(length), uint8_t(length >> 8), 88, 0, uint8_t(hash), uint8_t(hash >> 8), 0, 0};
    std::memcpy(out.data(), header, 8);
    std::memcpy(out.data() + 8, text.data(), std::min<size_t>(text.size(), 87));
    return out;
}

inline uint64_t G(const char* text)
{
    return qe::ParseGuidText(text);
}

inline Bytes Guids(std::initializer_list<const char*> texts)
{
    Bytes out;
    for (const char* t : texts)
        out = Cat({out, U64(G(t))});
    return out;
}

// A leaf: size, kind 2, keyword, count, then the slots; one empty slot is
// always there, so no argument takes as much room as one.
inline Bytes Leaf(const std::string& keyword, const Arguments& arguments = {})
{
    Bytes slots;
    for (const auto& [key, value] : arguments)
        slots = Cat({slots, Text(key), Text(value)});
    if (arguments.empty())
        slots.assign(192, 0);
    const Bytes rest = Cat({Text(keyword), U32(uint32_t(arguments.size())), slots});
    return Cat({U32(uint32_t(8 + rest.size())), U32(2), rest});
}

inline Bytes Container(uint32_t kind, std::initializer_list<Bytes> children)
{
    Bytes body;
    for (const Bytes& c : children)
        body = Cat({body, c});
    return Cat({U32(uint32_t(12 + body.size())), U32(kind), U32(uint32_t(children.size())), body});
}
inline Bytes Parallel(std::initializer_list<Bytes> children)
{
    return Container(0, children);
}
inline Bytes Sequence(std::initializer_list<Bytes> children)
{
    return Container(1, children);
}

inline Bytes ItemResponse(const std::string& item, const Bytes& tree = {})
{
    return Cat({Text(item), U32(uint32_t(104 + tree.size())), U32(tree.empty() ? 0 : 1), tree});
}

// The 108 common bytes (guid, size, id) in front of the kind's own fields and parts.
inline Bytes Block(const char* guid, const std::string& id, const Bytes& rest)
{
    return Cat({U64(G(guid)), U32(uint32_t(108 + rest.size())), Text(id), rest});
}

// A scene record from its blocks, kind by kind in the kind order.
inline Bytes Scene(const char* guid, const std::vector<std::vector<Bytes>>& kinds)
{
    Bytes header = U64(G(guid));
    Bytes blocks;
    for (size_t k = 0; k < 9; ++k)
    {
        const std::vector<Bytes> none;
        const std::vector<Bytes>& list = k < kinds.size() ? kinds[k] : none;
        header = Cat({header, U32(uint32_t(list.size()))});
        if (k > 0)
            header = Cat({header, U32(uint32_t(80 + blocks.size()))});
        for (const Bytes& b : list)
            blocks = Cat({blocks, b});
    }
    return Cat({header, U32(uint32_t(80 + blocks.size())), blocks});
}

inline Bytes Quest(const std::string& id, uint32_t blockCount, std::initializer_list<Bytes> scenes)
{
    Bytes body;
    for (const Bytes& s : scenes)
        body = Cat({body, s});
    return Cat({Text(id), U32(uint32_t(scenes.size())), U32(blockCount), U32(uint32_t(108 + body.size())), body});
}

inline Bytes Image(std::initializer_list<Bytes> quests)
{
    Bytes out = {'Q', 'S', 'C', 1};
    for (const Bytes& q : quests)
        out = Cat({out, q});
    return out;
}

inline Bytes Compile(const std::string& xml)
{
    core::CSettings document;
    document.LoadXmlFromMemory(xml.data(), xml.size());
    return qe::scripts::CompileScriptImage(document);
}

// A quest "Q" of one scene "S" whose scripts are the given elements.
inline std::string QuestXml(const std::string& scripts)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<quest_data><Structure><quest id=\"Q\"><scene id=\"s\" guid=\"S\"/></quest></Structure>"
           "<scene_content guid=\"S\"><scripts>" +
           scripts + "</scripts></scene_content></quest_data>";
}

} // namespace mw::test
