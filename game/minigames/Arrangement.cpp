/*
 * Keeps a board as two lists that mirror each other, the part on each place and the place of each
 * part, plus a copy of the start layout, and runs the clock of the slides that show a move. New
 * layouts, restarts and loaded states pass through Assign, which checks a whole list before
 * storing it, while Cycle and MovePart edit both lists directly and must keep them in step. CSlide
 * is independent of the board: the caller starts it, adds pieces, then calls Step once a frame and
 * places its objects with At.
 */
#include "game/minigames/Arrangement.h"

#include <algorithm>
#include <cmath>

#include "game/minigames/MinigameKit.h"
#include "qe/StateBuffer.h"

namespace game
{

namespace
{

// The byte an empty place is saved as.
constexpr uint8_t kEmptyByte = 255;

} // namespace

void CArrangement::Clear()
{
    m_PartOnPlace.clear();
    m_PlaceOfPart.clear();
    m_StartPartOnPlace.clear();
}

// Builds the inverse list in a local first, so a refused list leaves the board as it was. The
// start layout is not touched, which lets Restart and LoadState share this.
bool CArrangement::Assign(int32_t partCount, std::span<const int32_t> partOnPlace)
{
    if (partOnPlace.empty() || partOnPlace.size() > kMaxPlaces || partCount < 0 ||
        size_t(partCount) > partOnPlace.size())
        return false;
    std::vector<int32_t> placeOfPart(size_t(partCount), -1);
    for (size_t place = 0; place < partOnPlace.size(); ++place)
    {
        const int32_t part = partOnPlace[place];
        if (part == -1)
            continue;
        // A slot that is no longer -1 means the part was already met on an earlier place.
        if (part < 0 || part >= partCount || placeOfPart[size_t(part)] != -1)
            return false;
        placeOfPart[size_t(part)] = int32_t(place);
    }
    // A slot still at -1 is a part that stands nowhere. With 3 parts, the list {0, -1, 2} fails
    // here because part 1 is missing.
    if (std::find(placeOfPart.begin(), placeOfPart.end(), -1) != placeOfPart.end())
        return false;
    m_PartOnPlace.assign(partOnPlace.begin(), partOnPlace.end());
    m_PlaceOfPart = std::move(placeOfPart);
    return true;
}

bool CArrangement::Reset(int32_t partCount, std::span<const int32_t> partOnPlace)
{
    // The old board goes even if the new list is refused. The span must therefore not view this
    // board's own lists, which are emptied here.
    Clear();
    if (!Assign(partCount, partOnPlace))
        return false;
    m_StartPartOnPlace = m_PartOnPlace;
    return true;
}

// Turns the list round and hands it to Reset: on 4 places, {2, 0} becomes {1, -1, 0, -1}.
bool CArrangement::ResetByPlaces(int32_t placeCount, std::span<const int32_t> placeOfPart)
{
    Clear();
    if (placeCount <= 0 || size_t(placeCount) > kMaxPlaces)
        return false;
    std::vector<int32_t> partOnPlace(size_t(placeCount), -1);
    for (size_t part = 0; part < placeOfPart.size(); ++part)
    {
        const int32_t place = placeOfPart[part];
        if (place < 0 || place >= placeCount || partOnPlace[size_t(place)] != -1)
            return false;
        partOnPlace[size_t(place)] = int32_t(part);
    }
    return Reset(int32_t(placeOfPart.size()), partOnPlace);
}

void CArrangement::Restart()
{
    Assign(int32_t(m_PlaceOfPart.size()), m_StartPartOnPlace);
}

bool CArrangement::Cycle(std::span<const int32_t> places)
{
    if (places.empty())
        return false;
    // The whole list is checked before the first write, so a refusal leaves the board untouched.
    for (size_t i = 0; i < places.size(); ++i)
    {
        if (!IsPlace(places[i]))
            return false;
        if (std::find(places.begin(), places.begin() + std::ptrdiff_t(i), places[i]) != places.begin() + std::ptrdiff_t(i))
            return false;
    }
    const size_t m = places.size();
    // The last place is overwritten first in the loop below, so its content is kept aside. For
    // places {2, 5, 7} holding a, b, c, the result is c, a, b.
    const int32_t last = m_PartOnPlace[size_t(places[m - 1])];
    for (size_t j = m - 1; j > 0; --j)
        m_PartOnPlace[size_t(places[j])] = m_PartOnPlace[size_t(places[j - 1])];
    m_PartOnPlace[size_t(places[0])] = last;
    // Only the listed places changed, so only the parts now on them need a new entry in the
    // inverse list. Holes have none.
    for (int32_t place : places)
        if (m_PartOnPlace[size_t(place)] >= 0)
            m_PlaceOfPart[size_t(m_PartOnPlace[size_t(place)])] = place;
    return true;
}

bool CArrangement::MovePart(int32_t part, int32_t place)
{
    const int32_t from = GetPlace(part);
    // The part's own place counts as taken, so a move onto it also fails.
    if (from < 0 || !IsPlace(place) || m_PartOnPlace[size_t(place)] != -1)
        return false;
    m_PartOnPlace[size_t(from)] = -1;
    m_PartOnPlace[size_t(place)] = part;
    m_PlaceOfPart[size_t(part)] = place;
    return true;
}

int32_t CArrangement::GetPart(int32_t place) const
{
    return IsPlace(place) ? m_PartOnPlace[size_t(place)] : -1;
}

int32_t CArrangement::GetPlace(int32_t part) const
{
    return part >= 0 && size_t(part) < m_PlaceOfPart.size() ? m_PlaceOfPart[size_t(part)] : -1;
}

int32_t CArrangement::GetStartPart(int32_t place) const
{
    return IsPlace(place) ? m_StartPartOnPlace[size_t(place)] : -1;
}

bool CArrangement::IsHome() const
{
    // Without this an empty board would pass the loop and count as solved.
    if (m_PlaceOfPart.empty())
        return false;
    for (size_t part = 0; part < m_PlaceOfPart.size(); ++part)
        if (m_PlaceOfPart[part] != int32_t(part))
            return false;
    return true;
}

bool CArrangement::Matches(std::span<const int32_t> targetPartOnPlace) const
{
    return !m_PartOnPlace.empty() && targetPartOnPlace.size() == m_PartOnPlace.size() &&
           std::equal(m_PartOnPlace.begin(), m_PartOnPlace.end(), targetPartOnPlace.begin());
}

bool CArrangement::IsEvenPermutation(std::span<const int32_t> partOnPlace)
{
    // Holes get numbers of their own after the parts, in place order, so
    // that the board reads as a permutation of all its places.
    const size_t n = partOnPlace.size();
    // Worked example: {1, 0, -1} has two parts, so the hole becomes 2 and the list {1, 0, 2}. Its
    // cycles have lengths 2 and 1, which makes one transposition, so the answer is odd.
    std::vector<int32_t> perm(partOnPlace.begin(), partOnPlace.end());
    int32_t parts = 0;
    for (int32_t part : perm)
        parts += part >= 0 ? 1 : 0;
    int32_t nextHole = parts;
    for (int32_t& part : perm)
        if (part < 0)
            part = nextHole++;
    std::vector<bool> seen(n, false);
    for (int32_t part : perm)
    {
        // A part number at or above the part count either leaves the range or collides with a
        // hole's number, so both kinds of bad list end here.
        if (part < 0 || size_t(part) >= n || seen[size_t(part)])
            return false;
        seen[size_t(part)] = true;
    }
    std::fill(seen.begin(), seen.end(), false);
    size_t transpositions = 0;
    for (size_t start = 0; start < n; ++start)
    {
        size_t length = 0;
        for (size_t at = start; !seen[at]; at = size_t(perm[at]))
        {
            seen[at] = true;
            ++length;
        }
        // A cycle of length n equals n - 1 swaps. Starts already visited give length 0 and are
        // skipped, which also keeps the unsigned subtraction from wrapping.
        if (length > 0)
            transpositions += length - 1;
    }
    return transpositions % 2 == 0;
}

bool CArrangement::IsEven() const
{
    return IsEvenPermutation(m_PartOnPlace);
}

// The start layout is not written. Part numbers stay below kMaxPlaces, so none can be mistaken for
// the empty byte.
void CArrangement::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteInt(int32_t(m_PartOnPlace.size()));
    for (int32_t part : m_PartOnPlace)
        writer.WriteByte(part < 0 ? kEmptyByte : uint8_t(part));
}

bool CArrangement::LoadState(qe::CStateReader& reader)
{
    const int32_t count = reader.ReadInt();
    // The board must have been Reset before loading, since its own size decides which counts are
    // accepted.
    if (reader.Failed() || count <= 0 || size_t(count) != m_PartOnPlace.size())
        return false;
    const uint8_t* bytes = reader.ReadBytes(size_t(count));
    if (!bytes)
        return false;
    std::vector<int32_t> partOnPlace(static_cast<size_t>(count));
    for (size_t i = 0; i < partOnPlace.size(); ++i)
        partOnPlace[i] = bytes[i] == kEmptyByte ? -1 : int32_t(bytes[i]);
    // Assign checks it all before it changes anything.
    return Assign(int32_t(m_PlaceOfPart.size()), partOnPlace);
}

// Keeps the last duration. Pieces must be added after this call, as it drops the earlier ones.
void CSlide::Start()
{
    m_ClockMs = 0;
    m_Pieces.clear();
}

void CSlide::Start(int32_t durationMs)
{
    m_DurationMs = durationMs;
    Start();
}

void CSlide::Add(int32_t part, mw::core::CPointF from, mw::core::CPointF to)
{
    m_Pieces.push_back({part, from, to});
}

void CSlide::Stop()
{
    m_ClockMs = -1;
    m_Pieces.clear();
}

float CSlide::Ease(int32_t clockMs) const
{
    // Guards the division below against a zero duration.
    if (m_DurationMs <= 0)
        return 1.0f;
    if (m_Ease == EEase::SineOut)
        return QuarterSine(float(clockMs), float(m_DurationMs));
    return std::clamp(float(clockMs) / float(m_DurationMs), 0.0f, 1.0f);
}

// With a duration of 100 and frames of 40 ms, AfterStep eases at 40 and 80 and lands on the third
// call; BeforeStep eases at 0, 40 and 80 and lands on the fourth.
float CSlide::Step(int32_t ms, bool& landed)
{
    landed = false;
    if (m_ClockMs < 0)
        return 0.0f;
    const int32_t step = std::max(ms, 0);
    if (m_Sample == ESample::BeforeStep)
    {
        if (m_ClockMs >= m_DurationMs)
        {
            landed = true;
            m_ClockMs = -1;
            return 1.0f;
        }
        const float k = Ease(m_ClockMs);
        // The sum is made in 64 bits and capped, so a huge frame time cannot overflow into a
        // negative clock, which would read as idle.
        m_ClockMs = int32_t(std::min<int64_t>(int64_t(m_ClockMs) + step, INT32_MAX));
        return k;
    }
    m_ClockMs = int32_t(std::min<int64_t>(int64_t(m_ClockMs) + step, INT32_MAX));
    if (m_ClockMs >= m_DurationMs)
    {
        landed = true;
        m_ClockMs = -1;
        return 1.0f;
    }
    return Ease(m_ClockMs);
}

mw::core::CPointF CSlide::At(mw::core::CPointF from, mw::core::CPointF to, float k, bool truncate)
{
    float dx = (to.x - from.x) * k;
    float dy = (to.y - from.y) * k;
    if (truncate)
    {
        // From 10 to 15 at k = 0.5 the offset 2.5 becomes 2 and the result is 12; an offset of
        // -2.5 becomes -2.
        dx = std::trunc(dx);
        dy = std::trunc(dy);
    }
    return {from.x + dx, from.y + dy};
}

} // namespace game
