#pragma once

#include <cstdint>

namespace qe
{
class CQuest;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

// An owner of one section of the saved game: the two quests and every
// in-game subsystem that keeps state. Its budget is a fixed maximum, not the
// length it writes; the save buffer is allocated from the budgets, so an
// owner never writes more than its own.
class CSaveSection
{
public:
    // The owner's budget in bytes (0 or more).
    virtual int32_t GetSaveSize() const = 0;
    // Appends the owner's state; a write that does not fit marks the writer
    // failed and the whole image is dropped.
    virtual void SaveState(qe::CStateWriter& writer) = 0;
    // Reads back what SaveState wrote, from a reader that ends at the
    // section's budget; false refuses the saved game.
    virtual bool LoadState(qe::CStateReader& reader) = 0;

protected:
    ~CSaveSection() = default;
};

// A quest's saved state as a section: exactly the quest's state size long.
class CQuestSaveSection final : public CSaveSection
{
public:
    // The quest is not owned; null saves nothing and loads nothing.
    explicit CQuestSaveSection(qe::CQuest* quest = nullptr) : m_Quest(quest) {}

    void SetQuest(qe::CQuest* quest) { m_Quest = quest; }
    qe::CQuest* GetQuest() const { return m_Quest; }

    // The quest's state size; 0 without a quest, -1 when it passes 32 bits.
    int32_t GetSaveSize() const override;
    // Writes nothing without a quest.
    void SaveState(qe::CStateWriter& writer) override;
    // Takes the quest's state size from the reader; false without a quest,
    // when the bytes end early or the quest refuses them (it stays as it was).
    bool LoadState(qe::CStateReader& reader) override;

private:
    qe::CQuest* m_Quest;
};

} // namespace game
