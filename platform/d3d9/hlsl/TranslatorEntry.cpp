// The entry point's main() and the register bindings of the constants.

#include <algorithm>
#include <cctype>

#include "platform/d3d9/hlsl/Translator.h"

namespace mw::platform::d3d9::hlsl
{

namespace
{

// "TEXCOORD3" -> ("TEXCOORD", 3); a name without digits has index 0.
void SplitSemantic(const std::string& semantic, std::string* name, int* index)
{
    // The digits are found by walking back from the end, so a digit inside the name stays part of
    // it. The name comes out in upper case, which makes the callers' comparisons case-insensitive.
    size_t digits = semantic.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(semantic[digits - 1])))
        --digits;
    name->clear();
    for (size_t i = 0; i < digits; ++i)
        *name += static_cast<char>(std::toupper(static_cast<unsigned char>(semantic[i])));
    *index = 0;
    // The bound on the running index keeps a long digit string from overflowing int:
    // "TEXCOORD12345" stops at 1234, which is still outside the ranges the callers accept.
    for (size_t i = digits; i < semantic.size() && *index < 1000; ++i)
        *index = *index * 10 + (semantic[i] - '0');
}

std::string Register(int index, int components)
{
    std::string text = "mw_Const[" + std::to_string(index) + "]";
    if (components < 4)
        text += "." + std::string("xyzw").substr(0, static_cast<size_t>(components));
    return text;
}

// GLSL's name for a matrix of `columns` columns of `rows` rows.
std::string GlslMatrix(int columns, int rows)
{
    return columns == rows ? "mat" + std::to_string(columns)
                           : "mat" + std::to_string(columns) + "x" + std::to_string(rows);
}

} // namespace

// Explicit bindings are placed in a first pass and the rest are fitted around them in a second, so
// a constant declared early without a register cannot take one that a later declaration asks for.
// Samplers and constants are separate sets: s0 and c0 do not collide. On return each Register is
// final, which UniformCopies needs.
void CTranslator::AllocateRegisters()
{
    struct Range
    {
        bool Sampler;
        int First;
        int Count;
        const ConstantInfo* Owner;
    };
    std::vector<Range> taken;
    auto overlapping = [&](bool sampler, int first, int count) -> const ConstantInfo* {
        // Ranges are half open: one at c4 with 4 registers covers c4..c7, so a request for c7
        // overlaps (7 < 8 and 4 < 8) and one for c8 does not (8 < 8 fails).
        for (const Range& range : taken)
            if (range.Sampler == sampler && first < range.First + range.Count && range.First < first + count)
                return range.Owner;
        return nullptr;
    };
    for (ConstantInfo& constant : m_Constants)
    {
        if (!constant.ExplicitRegister)
            continue;
        const int limit = constant.Sampler ? kSamplerRegisters : kConstantRegisters;
        const char set = constant.Sampler ? 's' : 'c';
        if (constant.Register + constant.RegisterCount > limit)
            Fail(constant.Pos, "'" + constant.Name + "' does not fit in " + set + "0.." + set +
                                   std::to_string(limit - 1));
        if (const ConstantInfo* other = overlapping(constant.Sampler, constant.Register, constant.RegisterCount))
            Fail(constant.Pos, "'" + constant.Name + "' and '" + other->Name + "' share a register");
        taken.push_back({constant.Sampler, constant.Register, constant.RegisterCount, &constant});
    }
    // The others in declaration order, each at the first free place.
    for (ConstantInfo& constant : m_Constants)
    {
        if (constant.ExplicitRegister)
            continue;
        const int limit = constant.Sampler ? kSamplerRegisters : kConstantRegisters;
        int first = 0;
        // Tries each start in turn until the whole block is free, since an array or matrix needs
        // consecutive registers. With c0 and c2 taken, a two-register constant fails at 0, 1 and 2
        // and lands on c3. The test after the loop tells a free place from having run past the
        // limit.
        while (first + constant.RegisterCount <= limit && overlapping(constant.Sampler, first, constant.RegisterCount))
            ++first;
        if (first + constant.RegisterCount > limit)
            Fail(constant.Pos, std::string("too many ") + (constant.Sampler ? "samplers" : "constants") + ": '" +
                                   constant.Name + "' does not fit");
        constant.Register = first;
        taken.push_back({constant.Sampler, first, constant.RegisterCount, &constant});
    }
}

// Emits one assignment for each constant, or for each element of an array. Register numbers are
// written into the text, so AllocateRegisters has to run before this. m_ConstantSymbols runs
// parallel to m_Constants: index i must stand for the same constant in both.
std::string CTranslator::UniformCopies() const
{
    std::string code;
    for (size_t i = 0; i < m_Constants.size(); ++i)
    {
        const ConstantInfo& constant = m_Constants[i];
        if (constant.Sampler)
            continue;
        const Type element = constant.ConstType.Element();
        const int elements = constant.ConstType.IsArray() ? constant.ConstType.ArraySize : 1;
        const int perElement = constant.RegisterCount / elements;
        for (int e = 0; e < elements; ++e)
        {
            const int base = constant.Register + e * perElement;
            std::string value;
            if (element.Matrix)
            {
                // A column-major matrix keeps column j in register base + j,
                // a row-major one row i in base + i; the GLSL matrix holds
                // the rows as its columns.
                const int vectors = constant.RowMajor ? element.Rows : element.Cols;
                const int length = constant.RowMajor ? element.Cols : element.Rows;
                value = GlslMatrix(vectors, length) + "(";
                for (int v = 0; v < vectors; ++v)
                    value += (v ? ", " : "") + Register(base + v, length);
                value += ")";
                // For a column-major float4x3, three registers of four components build a mat3x4
                // whose columns are the HLSL columns; transpose turns it into a mat4x3 whose
                // columns are the rows, so that m[i] selects row i. Row-major registers already
                // hold rows.
                if (!constant.RowMajor)
                    value = "transpose(" + value + ")";
            }
            else
            {
                // Registers hold floats, so an int constant goes through a constructor, which
                // drops the fraction, and a bool is true for a value other than zero. notEqual
                // tests each component, because != on GLSL vectors yields a single bool.
                value = Register(base, element.Cols);
                if (element.Base == BaseType::Int)
                    value = GlslType(element) + "(" + value + ")";
                else if (element.Base == BaseType::Bool)
                    value = element.Cols == 1 ? "(" + value + " != 0.0)"
                                              : "notEqual(" + value + ", vec" + std::to_string(element.Cols) + "(0.0))";
            }
            code += "    " + m_ConstantSymbols[i]->Glsl + (constant.ConstType.IsArray() ? "[" + std::to_string(e) + "]" : "") +
                    " = " + value + ";\n";
        }
    }
    return code;
}

// Recurses through nested structs and appends one assignment per scalar or vector leaf, extending
// the target path with GLSL member names. A struct's own semantic is ignored in favour of its
// members', and errors carry the member's position.
void CTranslator::EntryInputs(const std::string& target, const Type& type, const std::string& semantic,
                              SourcePos pos, std::string& code)
{
    if (type.IsStruct())
    {
        for (const StructInfo::Member& member : m_Structs[static_cast<size_t>(type.Struct)].Members)
            EntryInputs(target + "." + member.Glsl, member.MType, member.Semantic, member.Pos, code);
        return;
    }
    if (!type.IsScalar() && !type.IsVector())
        Fail(pos, "entry inputs must be scalars, vectors or structs of them, not '" + HlslName(type) + "'");
    if (semantic.empty())
        Fail(pos, "an input of the entry point has no semantic");
    std::string name;
    int index = 0;
    SplitSemantic(semantic, &name, &index);
    std::string source;
    if (name == "TEXCOORD" && index < 8)
        // The device passes four coordinate sets; the others read as unset.
        source = index < 4 ? "vec4(mw_TexCoord[" + std::to_string(index) + "], 0.0, 1.0)" : "vec4(0.0, 0.0, 0.0, 1.0)";
    else if (name == "COLOR" && index < 2)
        source = index == 0 ? "mw_Color0" : "mw_Color1";
    else if (name == "VPOS" || name == "VFACE")
        Fail(pos, "input semantic '" + semantic + "' needs ps_3_0");
    else
        Fail(pos, "invalid input semantic '" + semantic + "'");
    Value value;
    value.VType = VectorType(BaseType::Float, 4);
    value.Text = source;
    code += "    " + target + " = " + Convert(value, type, pos) + ";\n";
}

// Walks structs as EntryInputs does, but collects expressions in outputs instead of writing code.
// A second COLOR0, whether in the result or in an out parameter, fails, so the list holds at most
// one entry.
void CTranslator::EntryOutputs(const std::string& source, const Type& type, const std::string& semantic,
                               SourcePos pos, std::vector<std::string>& outputs)
{
    if (type.IsStruct())
    {
        for (const StructInfo::Member& member : m_Structs[static_cast<size_t>(type.Struct)].Members)
            EntryOutputs(source + "." + member.Glsl, member.MType, member.Semantic, member.Pos, outputs);
        return;
    }
    if (semantic.empty())
        Fail(pos, "an output of the entry point has no semantic");
    std::string name;
    int index = 0;
    SplitSemantic(semantic, &name, &index);
    if (name == "COLOR" && index > 0 && index < 4)
        Fail(pos, "output semantic '" + semantic + "': multiple render targets are not supported");
    if (name == "DEPTH")
        Fail(pos, "output semantic '" + semantic + "': depth output is not supported");
    if (name != "COLOR" || index != 0)
        Fail(pos, "invalid output semantic '" + semantic + "'");
    if (!type.IsScalar() && !type.IsVector())
        Fail(pos, "the COLOR0 output must be a scalar or a vector, not '" + HlslName(type) + "'");
    if (!outputs.empty())
        Fail(pos, "COLOR0 is written twice");
    // A scalar fills all four channels; a shorter vector gets opaque alpha.
    const std::string asFloat = type.Base == BaseType::Float
                                    ? source
                                    : GlslType(VectorType(BaseType::Float, type.Cols)) + "(" + source + ")";
    if (type.Cols == 4)
        outputs.push_back(asFloat);
    else if (type.Cols == 1)
        outputs.push_back("vec4(" + asFloat + ")");
    else
        outputs.push_back("vec4(" + asFloat + std::string(type.Cols == 2 ? ", 0.0" : "") + ", 1.0)");
}

// The order inside main() matters: constants are copied first because static initialisers may read
// them, then the parameters are filled, the entry function is called, and its results are read.
std::string CTranslator::EntryWrapper(const FunctionInfo& entry)
{
    const FunctionDef& def = *entry.Def;
    std::string code = "void main()\n{\n" + UniformCopies() + m_StaticInits;
    std::vector<std::string> outputs;
    std::string arguments;
    for (size_t i = 0; i < def.Params.size(); ++i)
    {
        const VarDecl& param = def.Params[i];
        const Type& type = entry.Params[i];
        const std::string name = "mw_arg" + std::to_string(i);
        if (type.IsArray() || type.Base == BaseType::Sampler)
            Fail(param.Pos, "'" + param.Name + "': entry parameters must be scalars, vectors or structs");
        if (param.Qualifier == ParamQualifier::InOut)
            Fail(param.Pos, "'" + param.Name + "': inout parameters of the entry point are not supported");
        // Out parameters start at zero as well, so the variable has a defined value before the
        // call; in parameters are overwritten straight after by EntryInputs.
        code += "    " + GlslType(type) + " " + name + " = " + Zero(type) + ";\n";
        if (param.Qualifier == ParamQualifier::In)
            EntryInputs(name, type, param.Semantic, param.Pos, code);
        arguments += (i ? ", " : "") + name;
    }
    const std::string call = entry.Glsl + "(" + arguments + ")";
    if (entry.Return.IsVoid())
        code += "    " + call + ";\n";
    else
    {
        if (!entry.Return.IsStruct() && def.Semantic.empty())
            Fail(def.Pos, "'" + def.Name + "': the return value has no semantic (COLOR)");
        code += "    " + GlslType(entry.Return) + " mw_result = " + call + ";\n";
        EntryOutputs("mw_result", entry.Return, def.Semantic, def.SemanticPos, outputs);
    }
    // Out parameters are collected after the return value into the same list, so an entry that
    // returns COLOR and also has an out COLOR0 parameter is rejected. The mw_arg numbering must
    // match the loop above.
    for (size_t i = 0; i < def.Params.size(); ++i)
        if (def.Params[i].Qualifier == ParamQualifier::Out)
            EntryOutputs("mw_arg" + std::to_string(i), entry.Params[i], def.Params[i].Semantic, def.Params[i].Pos,
                         outputs);
    // A void entry without out parameters ends here, for example; the check also guarantees that
    // outputs[0] exists below.
    if (outputs.empty())
        Fail(def.Pos, "'" + def.Name + "' writes no COLOR0 output");
    code += "    mw_FragColor = " + outputs[0] + ";\n}\n";
    return code;
}

} // namespace mw::platform::d3d9::hlsl
