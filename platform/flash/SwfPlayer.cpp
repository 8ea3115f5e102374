/*
 * Runs a movie's timeline and its action bytecode. Advance turns elapsed time into single frame
 * steps, and each step goes through GotoFrame, which calls ShowFrame to bring the display list up
 * to date and run the frame's actions. RunActions never changes the frame itself: it leaves the
 * wanted one in m_PendingFrame, and the loop in GotoFrame picks it up once all the frame's blocks
 * have run. Variables outlive frame changes, and are dropped only when another load resets the
 * player.
 */
#include "platform/flash/SwfPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "platform/flash/MovieLog.h"
#include "platform/flash/SwfReader.h"

namespace mw::platform::flash
{

namespace
{

// Frames one Advance may step through; time beyond that is dropped.
constexpr int kMaxFramesPerAdvance = 1000;
// Frame changes that actions may chain before the chain is cut.
constexpr int kMaxChainedGotos = 64;

// A stack entry of the action interpreter. Booleans keep 0 or 1 in number, and text is used by
// strings alone.
struct Value
{
    enum class EKind
    {
        Undefined,
        Null,
        String,
        Number,
        Boolean,
    };
    EKind kind = EKind::Undefined;
    std::string text;
    double number = 0;

    std::string ToString() const
    {
        switch (kind)
        {
        case EKind::String:
            return text;
        case EKind::Boolean:
            return number != 0 ? "true" : "false";
        case EKind::Null:
            return "null";
        case EKind::Undefined:
            return "";
        case EKind::Number:
            break;
        }
        if (std::isnan(number))
            return "NaN";
        char buffer[40];
        // Whole numbers below 1e15 print as plain digits, so 3.0 gives "3"; the rest take up to 15
        // significant digits, so 0.1 gives "0.1" and 1e15 gives "1e+15".
        if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 1e15)
            std::snprintf(buffer, sizeof buffer, "%.0f", number);
        else
            std::snprintf(buffer, sizeof buffer, "%.15g", number);
        return buffer;
    }
};

Value Text(std::string text)
{
    Value v;
    v.kind = Value::EKind::String;
    v.text = std::move(text);
    return v;
}

Value Number(double number)
{
    Value v;
    v.kind = Value::EKind::Number;
    v.number = number;
    return v;
}

// The prefix is matched in any letter case; its 10 characters are what the caller cuts off to get
// the command.
bool IsHostCommand(const std::string& url)
{
    return url.size() >= 10 && strncasecmp(url.c_str(), "FSCommand:", 10) == 0;
}

} // namespace

// Leaves onCommand and m_GeneralPixels alone, so the host's settings survive a load.
void CSwfPlayer::Reset()
{
    m_Movie = CSwfMovie();
    m_Loaded = false;
    m_Playing = false;
    m_Frame = -1;
    m_Pending = 0;
    m_PendingFrame = -1;
    m_DisplayList.clear();
    m_Variables.clear();
    m_SkippedActions.clear();
}

bool CSwfPlayer::Load(const char* path)
{
    Reset();
    m_Loaded = m_Movie.LoadFile(path);
    return m_Loaded;
}

bool CSwfPlayer::LoadMemory(const uint8_t* data, size_t size)
{
    Reset();
    m_Loaded = m_Movie.Parse(data, size);
    return m_Loaded;
}

void CSwfPlayer::Play()
{
    if (!m_Loaded)
        return;
    // Set before frame 0 is shown, so that a stop action in that frame has the last word.
    m_Playing = true;
    if (m_Frame < 0)
    {
        m_Pending = 0;
        GotoFrame(0);
    }
}

void CSwfPlayer::GotoFrame(int frame)
{
    if (!m_Loaded)
        return;
    m_PendingFrame = std::clamp(frame, 0, GetTotalFrames() - 1);
    for (int chain = 0; m_PendingFrame >= 0; ++chain)
    {
        if (chain == kMaxChainedGotos)
        {
            MovieLog("frame actions keep changing the frame; the chain is cut");
            m_PendingFrame = -1;
            break;
        }
        const int target = m_PendingFrame;
        // Cleared before the frame is shown, so a value of 0 or more afterwards can only come from
        // that frame's actions.
        m_PendingFrame = -1;
        ShowFrame(target);
    }
}

void CSwfPlayer::ShowFrame(int frame)
{
    // Going to the frame already shown does nothing, and its actions do not run again; a frame
    // that jumps to itself therefore ends the chain.
    if (frame == m_Frame)
        return;
    // Frames hold changes, not whole pictures, so going back means replaying from an empty list.
    // From frame 5 to 2, the controls of 0, 1 and 2 are applied, but only the actions of 2 run.
    if (frame < m_Frame)
    {
        m_DisplayList.clear();
        m_Frame = -1;
    }
    for (int f = m_Frame + 1; f <= frame; ++f)
        ApplyControls(f);
    // Must come before the actions, since next frame and previous frame count from m_Frame. All
    // blocks run even after one has asked for a jump; the last request wins.
    m_Frame = frame;
    for (const std::vector<uint8_t>& block : m_Movie.frames[size_t(frame)].actions)
        RunActions(block);
}

void CSwfPlayer::ApplyControls(int frame)
{
    for (const SwfControl& control : m_Movie.frames[size_t(frame)].controls)
    {
        const SwfPlace& place = control.place;
        if (control.kind == SwfControl::EKind::Remove)
        {
            m_DisplayList.erase(place.depth);
            continue;
        }
        auto found = m_DisplayList.find(place.depth);
        // A move at an empty depth is handled like a new placement, and is passed over if it names
        // no character.
        if (!place.move || found == m_DisplayList.end())
        {
            // A new object (an existing one at the depth is replaced).
            if (!place.hasCharacter)
                continue;
            DisplayObject object;
            object.characterId = place.characterId;
            if (place.hasMatrix)
                object.matrix = place.matrix;
            if (place.hasColorTransform)
                object.colorTransform = place.colorTransform;
            m_DisplayList[place.depth] = object;
            continue;
        }
        // A move changes only what the record carries; the object keeps its other properties.
        DisplayObject& object = found->second;
        if (place.hasCharacter)
            object.characterId = place.characterId;
        if (place.hasMatrix)
            object.matrix = place.matrix;
        if (place.hasColorTransform)
            object.colorTransform = place.colorTransform;
    }
}

void CSwfPlayer::Advance(uint32_t milliseconds)
{
    if (!m_Loaded || !m_Playing || m_Movie.frameRate <= 0)
        return;
    // At 12 frames per second a period is 83.3 ms: Advance(200) steps two frames and keeps 33.3 ms
    // for the next call.
    const double period = 1000.0 / m_Movie.frameRate;
    m_Pending += milliseconds;
    // m_Playing is tested at each step because the actions of the frame just shown may have
    // stopped the movie.
    for (int step = 0; m_Playing && m_Pending >= period; ++step)
    {
        if (step == kMaxFramesPerAdvance)
        {
            m_Pending = 0;
            break;
        }
        m_Pending -= period;
        if (m_Frame + 1 >= GetTotalFrames())
        {
            // The last frame has had its time: the movie ends.
            m_Playing = false;
            m_Pending = 0;
            break;
        }
        // Counts from wherever the last step ended, which may be a frame its actions jumped to.
        GotoFrame(m_Frame + 1);
    }
}

// Drops at most one prefix, so "_root.score" and "/:score" both become "score". Every access to
// m_Variables goes through here, otherwise one variable would get several entries.
std::string CSwfPlayer::VariableKey(const std::string& name)
{
    for (const char* prefix : {"_root.", "_level0.", "/:"})
    {
        const size_t length = std::strlen(prefix);
        if (name.compare(0, length, prefix) == 0)
            return name.substr(length);
    }
    return name;
}

std::string CSwfPlayer::GetVariable(const std::string& name) const
{
    auto found = m_Variables.find(VariableKey(name));
    return found == m_Variables.end() ? std::string() : found->second;
}

void CSwfPlayer::SetVariable(const std::string& name, const std::string& value)
{
    m_Variables[VariableKey(name)] = value;
}

// Each record is a code byte, followed for codes from 0x80 up by a 16-bit length and that many
// bytes of operands. The stack and the constant pool last for this block only. When a block is
// given up early, the effects of its earlier actions stay.
void CSwfPlayer::RunActions(const std::vector<uint8_t>& actions)
{
    CSwfReader r(actions.data(), actions.size());
    std::vector<Value> stack;
    std::vector<std::string> constants;
    // Popping an empty stack gives Undefined, so actions need not check the depth first.
    auto pop = [&stack]() {
        if (stack.empty())
            return Value();
        Value v = std::move(stack.back());
        stack.pop_back();
        return v;
    };
    auto gotoLabel = [this](const std::string& label) {
        auto found = m_Movie.labels.find(label);
        // An unknown label leaves any earlier request in m_PendingFrame standing.
        if (found != m_Movie.labels.end())
            m_PendingFrame = std::min<int>(found->second, GetTotalFrames() - 1);
        else
            MovieLog("frame label \"%s\" does not exist", label.c_str());
    };
    auto command = [this](const std::string& url, const std::string& target) {
        if (IsHostCommand(url))
        {
            if (onCommand)
                onCommand(url.substr(10), target);
        }
        else
            MovieLog("a movie asked to open \"%s\"; movies open nothing", url.c_str());
    };
    while (r.Remaining() > 0)
    {
        const unsigned code = r.U8();
        if (code == 0)
            break;
        size_t length = 0;
        if (code >= 0x80)
            length = r.U16();
        if (r.Failed() || length > r.Remaining())
        {
            MovieLog("an action block is truncated");
            return;
        }
        // Operands are read through their own reader, bounded to this record, while r moves past
        // the whole record. Whatever a case leaves unread, the next code is found in the right
        // place.
        CSwfReader a(r.Here(), length);
        r.Skip(length);
        switch (code)
        {
        case 0x04: // next frame
            m_PendingFrame = std::min(m_Frame + 1, GetTotalFrames() - 1);
            m_Playing = false;
            break;
        case 0x05: // previous frame
            m_PendingFrame = std::max(m_Frame - 1, 0);
            m_Playing = false;
            break;
        case 0x06:
            m_Playing = true;
            break;
        case 0x07:
            m_Playing = false;
            break;
        case 0x81: // go to frame (0-based)
            m_PendingFrame = std::min<int>(a.U16(), GetTotalFrames() - 1);
            break;
        case 0x8C: // go to label
            gotoLabel(a.String());
            break;
        case 0x9F: // go to the frame on the stack (1-based number or label)
        {
            const unsigned flags = a.U8();
            // Bit 1 of the flags says that a bias follows; bit 0, used below, says whether to play
            // on.
            const int bias = (flags & 2) ? a.U16() : 0;
            const Value frame = pop();
            if (frame.kind == Value::EKind::Number && std::isfinite(frame.number))
            {
                // Frame 3 with bias 10 gives index 12. Clamping happens while still a double,
                // because converting an out-of-range value to int is undefined.
                const double target = std::floor(frame.number) - 1 + bias;
                m_PendingFrame = int(std::clamp(target, 0.0, double(GetTotalFrames() - 1)));
            }
            else
                gotoLabel(frame.ToString());
            // Applies even when the label was not found.
            m_Playing = flags & 1;
            break;
        }
        case 0x83: // get URL with constant strings
        {
            const std::string url = a.String();
            const std::string target = a.String();
            command(url, target);
            break;
        }
        case 0x9A: // get URL from the stack
        {
            // The target was pushed last, so it comes off first.
            const std::string target = pop().ToString();
            const std::string url = pop().ToString();
            command(url, target);
            break;
        }
        case 0x88: // constant pool
        {
            constants.clear();
            const unsigned count = a.U16();
            // The failure test ends the loop when the count promises more strings than the record
            // holds.
            for (unsigned i = 0; i < count && !a.Failed(); ++i)
                constants.push_back(a.String());
            break;
        }
        case 0x96: // push
            while (a.Remaining() > 0 && !a.Failed())
            {
                const unsigned type = a.U8();
                Value v;
                switch (type)
                {
                case 0:
                    v = Text(a.String());
                    break;
                case 1:
                {
                    const uint32_t bits = a.U32();
                    float f;
                    std::memcpy(&f, &bits, sizeof f);
                    v = Number(f);
                    break;
                }
                case 2:
                    v.kind = Value::EKind::Null;
                    break;
                case 3:
                    break;
                case 4:
                    // The byte is consumed to keep the following values aligned; Undefined is
                    // pushed in its place.
                    a.U8();
                    break;
                case 5:
                    v.kind = Value::EKind::Boolean;
                    v.number = a.U8() ? 1 : 0;
                    break;
                case 6:
                {
                    // Two little-endian words, the high one first.
                    const uint64_t high = a.U32();
                    // 1.0 has the bits 0x3FF0000000000000 and is stored as 00 00 F0 3F 00 00 00
                    // 00.
                    const uint64_t bits = (high << 32) | a.U32();
                    double d;
                    std::memcpy(&d, &bits, sizeof d);
                    v = Number(d);
                    break;
                }
                case 7:
                    v = Number(double(int32_t(a.U32())));
                    break;
                case 8:
                case 9:
                {
                    const unsigned index = type == 8 ? a.U8() : a.U16();
                    // An index outside the pool pushes Undefined, which keeps the stack depth as
                    // the block expects.
                    if (index < constants.size())
                        v = Text(constants[index]);
                    break;
                }
                default:
                    MovieLog("push of value type %u is not understood", type);
                    // The size of an unknown type is not known, so the values after it cannot be
                    // located and the rest of the record is dropped.
                    a.Skip(a.Remaining());
                    break;
                }
                // Leaves the push loop, not the switch, so a value cut short is not pushed.
                if (a.Failed())
                    break;
                stack.push_back(std::move(v));
            }
            break;
        case 0x17:
            pop();
            break;
        case 0x1C: // get variable
        {
            const std::string name = pop().ToString();
            auto found = m_Variables.find(VariableKey(name));
            stack.push_back(found == m_Variables.end() ? Value() : Text(found->second));
            break;
        }
        case 0x1D: // set variable
        {
            // The value lies above the name.
            const Value value = pop();
            const std::string name = pop().ToString();
            m_Variables[VariableKey(name)] = value.ToString();
            break;
        }
        default:
            if (!m_SkippedActions[code])
                MovieLog("action 0x%02x is skipped", code);
            m_SkippedActions[code] = true;
            break;
        }
        // Checked after each action, so one push record may pass the limit before the block is
        // ended.
        if (stack.size() > 4096)
        {
            MovieLog("an action block overflows its stack");
            return;
        }
    }
}

} // namespace mw::platform::flash
