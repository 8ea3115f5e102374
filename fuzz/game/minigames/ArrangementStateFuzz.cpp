// A permutation board's saved arrangement, read back into a board of the
// shape the first bytes choose (its place count and how many of the places
// hold parts); the rest of the input is the saved state, then cycles to
// apply to whatever was accepted.
//
// Whatever the bytes, the load never reads past them; a refused state leaves
// the board as it was, an accepted one is a true arrangement of the board's
// parts (each on one place, both sides agreeing), and it saves again to the
// same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/minigames/Arrangement.h"
#include "qe/StateBuffer.h"

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckConsistent(const game::CArrangement& board)
{
    size_t parts = 0;
    for (size_t place = 0; place < board.GetPlaceCount(); ++place)
    {
        const int32_t part = board.GetPart(int32_t(place));
        if (part < 0)
            continue;
        ++parts;
        Check(board.GetPlace(part) == int32_t(place));
    }
    Check(parts == board.GetPartCount());
}

std::vector<int32_t> Current(const game::CArrangement& board)
{
    return {board.GetPartOnPlace().begin(), board.GetPartOnPlace().end()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t places = 1 + data[0] % game::CArrangement::kMaxPlaces;
    const size_t parts = data[1] % (places + 1);
    std::vector<int32_t> start(places, -1);
    for (size_t i = 0; i < parts; ++i)
        start[i] = int32_t(i);
    game::CArrangement board;
    Check(board.Reset(int32_t(parts), start));

    qe::CStateReader reader(data + 2, size - 2);
    const bool accepted = board.LoadState(reader);
    Check(reader.GetPosition() <= size - 2);
    CheckConsistent(board);
    if (!accepted)
    {
        Check(Current(board) == start);
        return 0;
    }
    qe::CStateWriter writer;
    writer.Allocate(board.GetStateSize());
    board.SaveState(writer);
    Check(!writer.Failed() && writer.GetLength() == reader.GetPosition());
    for (size_t i = 0; i < writer.GetLength(); ++i)
        Check(writer.GetData()[i] == data[2 + i]);

    // What is left: cycles, each a length byte and that many places.
    size_t at = 2 + reader.GetPosition();
    while (at < size)
    {
        const size_t length = data[at++] % 8;
        std::vector<int32_t> cycle;
        for (size_t i = 0; i < length && at < size; ++i)
            cycle.push_back(int32_t(data[at++]) - 8);
        const std::vector<int32_t> before = Current(board);
        if (!board.Cycle(cycle))
            Check(Current(board) == before);
        CheckConsistent(board);
    }
    board.Restart();
    Check(Current(board) == start);
    return 0;
}
