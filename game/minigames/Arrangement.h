#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/Point.h"

namespace qe
{
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

// The board of the permutation puzzles: parts standing on places, at most
// one part a place; places may stay empty (a board with more places than
// parts). It answers both ways, the part on a place and the place of a part.
// A move is a permutation of the places: a cycle carries whatever stands on
// each listed place (a part or nothing) on to the next one, the last feeding
// the first. A puzzle keeps its own looks, timers and win rule and reads the
// arrangement from here.
class CArrangement
{
public:
    // The most places a board holds (its saved state stays small).
    static constexpr size_t kMaxPlaces = 64;

    // Sets the board up at its start: `partOnPlace` gives for each place the
    // part standing there, -1 for an empty one; the parts are 0..partCount-1.
    // False, leaving an empty board, when the list is empty or longer than
    // kMaxPlaces, partCount is negative or larger than the place count, a
    // part is out of range, stands on two places, or stands on none.
    bool Reset(int32_t partCount, std::span<const int32_t> partOnPlace);
    // The same from the other side: `placeOfPart` gives each part's place on
    // a board of placeCount places. False as Reset, and for a place out of range.
    bool ResetByPlaces(int32_t placeCount, std::span<const int32_t> placeOfPart);
    // Every part back on its starting place.
    void Restart();

    // Carries what stands on places[j] to places[(j + 1) mod m]. False,
    // changing nothing, for an empty list, a place out of range or a place
    // listed twice. A list of one place changes nothing and succeeds.
    bool Cycle(std::span<const int32_t> places);
    // Moves a part onto an empty place; false, changing nothing, when the
    // part is unknown or the place is out of range or taken.
    bool MovePart(int32_t part, int32_t place);

    size_t GetPlaceCount() const { return m_PartOnPlace.size(); }
    size_t GetPartCount() const { return m_PlaceOfPart.size(); }
    // -1 for an empty place or a place out of range.
    int32_t GetPart(int32_t place) const;
    // -1 for a part out of range.
    int32_t GetPlace(int32_t part) const;
    // The part that started on the place (-1 for none or out of range).
    int32_t GetStartPart(int32_t place) const;
    std::span<const int32_t> GetPartOnPlace() const { return m_PartOnPlace; }
    std::span<const int32_t> GetStart() const { return m_StartPartOnPlace; }

    // True for a board with parts, each on the place of its own number.
    bool IsHome() const;
    // True when every place holds the part the target names (-1 empty); false
    // for a target of another length or an empty board.
    bool Matches(std::span<const int32_t> targetPartOnPlace) const;

    // The parity of a board without empty places: true when the arrangement
    // is an even permutation (the identity is even). Cycles of odd length
    // keep it; a board with empty places counts its holes as parts of their
    // own, numbered after the parts in place order.
    bool IsEven() const;
    // The same for a list; false also for a list that is no arrangement.
    static bool IsEvenPermutation(std::span<const int32_t> partOnPlace);

    // The place count (i32), then each place's part as one byte (255 for an
    // empty place).
    void SaveState(qe::CStateWriter& writer) const;
    // Reads what SaveState wrote. False, changing nothing, when the count is
    // not this board's or the parts are not this board's parts, once each.
    bool LoadState(qe::CStateReader& reader);
    // Bytes SaveState writes.
    size_t GetStateSize() const { return 4 + m_PartOnPlace.size(); }

private:
    bool IsPlace(int32_t place) const { return place >= 0 && size_t(place) < m_PartOnPlace.size(); }
    void Clear();
    // Sets the current arrangement; false when it is not a board of this many parts.
    bool Assign(int32_t partCount, std::span<const int32_t> partOnPlace);

    std::vector<int32_t> m_PartOnPlace;
    std::vector<int32_t> m_PlaceOfPart;
    std::vector<int32_t> m_StartPartOnPlace;
};

// How a slide eases from 0 to 1.
enum class EEase
{
    Linear,
    // sin(t / T x pi / 2): fast at first, slowing as it lands.
    SineOut,
};

// When in a frame the slide takes its fraction.
enum class ESample
{
    // Step the clock first, then ease by the new time; the frame whose clock
    // reaches the duration lands the pieces.
    AfterStep,
    // Ease by the time before the frame's step; the pieces land on the first
    // frame that finds the clock already full, so the frame before shows
    // them short of their places.
    BeforeStep,
};

// One piece of a slide: what moves, from where and to where (scene units).
struct CSlidePiece
{
    int32_t Part = -1;
    mw::core::CPointF From;
    mw::core::CPointF To;
};

// The eased slide of the pieces a move carries: a clock (-1 idle), a
// duration, an ease and the pieces with their ends. The puzzle asks for the
// fraction once a frame and puts its objects where the slide says.
class CSlide
{
public:
    CSlide() = default;
    CSlide(int32_t durationMs, EEase ease, ESample sample) : m_DurationMs(durationMs), m_Ease(ease), m_Sample(sample) {}

    // Starts at clock 0 with no pieces; a duration of 0 or less lands on the next Step.
    void Start();
    void Start(int32_t durationMs);
    void Add(int32_t part, mw::core::CPointF from, mw::core::CPointF to);
    // Idle, pieces forgotten.
    void Stop();

    bool IsRunning() const { return m_ClockMs >= 0; }
    int32_t GetClockMs() const { return m_ClockMs; }
    int32_t GetDurationMs() const { return m_DurationMs; }
    const std::vector<CSlidePiece>& GetPieces() const { return m_Pieces; }

    // One frame of ms (a negative time counts as 0): the eased fraction to
    // draw at, 0..1. When the slide lands in this frame `landed` is set, the
    // fraction is 1 and the clock goes idle (the pieces stay readable until
    // the next Start). An idle slide answers 0 and does not land.
    float Step(int32_t ms, bool& landed);

    // The point at fraction k of the way. Truncating drops the fraction of
    // each offset component toward zero before adding it to `from`.
    static mw::core::CPointF At(mw::core::CPointF from, mw::core::CPointF to, float k, bool truncate = false);
    mw::core::CPointF At(const CSlidePiece& piece, float k, bool truncate = false) const
    {
        return At(piece.From, piece.To, k, truncate);
    }

private:
    float Ease(int32_t clockMs) const;

    // -1 while idle.
    int32_t m_ClockMs = -1;
    int32_t m_DurationMs = 1000;
    EEase m_Ease = EEase::SineOut;
    ESample m_Sample = ESample::AfterStep;
    std::vector<CSlidePiece> m_Pieces;
};

} // namespace game
