#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "qe/MinigameBase.h"

namespace game
{

// Custom blocks that one member of the game window owns, in the order they
// came. A block that makes its custom block anew replaces the earlier one
// of the same block, so that one block never has two live objects.
template <typename Block>
class COwnedCustomBlocks
{
public:
    // Takes the object; the earlier one of its block, if any, is destroyed.
    void Add(Block& object)
    {
        const qe::scripts::CMinigameBlock* block = object.GetBlock();
        if (block)
            RemoveIf([block](const Block& held) { return held.GetBlock() == block; });
        m_Blocks.emplace_back(&object);
    }
    // Destroys the objects for which the test holds, keeping the order of the others.
    template <typename Test>
    void RemoveIf(Test test)
    {
        m_Blocks.erase(std::remove_if(m_Blocks.begin(), m_Blocks.end(),
                                      [&](const std::unique_ptr<Block>& held) { return test(*held); }),
                       m_Blocks.end());
    }
    // Destroys the object at the index, keeping the order of the others.
    void RemoveAt(size_t index) { m_Blocks.erase(m_Blocks.begin() + std::ptrdiff_t(index)); }
    void Clear() { m_Blocks.clear(); }

    size_t Size() const { return m_Blocks.size(); }
    Block& operator[](size_t index) const { return *m_Blocks[index]; }
    template <typename Test>
    size_t CountIf(Test test) const
    {
        return size_t(std::count_if(m_Blocks.begin(), m_Blocks.end(),
                                    [&](const std::unique_ptr<Block>& held) { return test(*held); }));
    }

private:
    std::vector<std::unique_ptr<Block>> m_Blocks;
};

} // namespace game
