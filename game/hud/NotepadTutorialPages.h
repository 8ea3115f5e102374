#pragma once

#include <array>
#include <cstdint>

#include "game/hud/HudPiece.h"
#include "qe/StateBuffer.h"

namespace game
{

// The notepad's three hint pages. Until they are built they keep which page
// is current and which are done, show nothing and take no input (the
// piece's defaults).
class CNotepadTutorialPages : public CHudPiece
{
public:
    static constexpr int32_t kPageCount = 3;
    // The current page when none is.
    static constexpr int32_t kNoPage = 3;

    // The page of the kind runs (run) or waits; the first one shown becomes current.
    virtual void ShowPage(int32_t kind, bool run)
    {
        if (kind < 0 || kind >= kPageCount)
            return;
        if (m_Current == kNoPage || run)
            m_Current = kind;
    }
    virtual void Complete(int32_t kind)
    {
        if (kind < 0 || kind >= kPageCount)
            return;
        m_Done[size_t(kind)] = true;
        m_Changed = true;
    }
    // Whether the current page's done flag changed since the last call.
    virtual bool TakeChanged()
    {
        const bool changed = m_Changed;
        m_Changed = false;
        return changed;
    }
    virtual void EndVisibleTime() {}
    virtual void Dismiss() {}
    // Off for good.
    virtual void Disable() { m_Enabled = false; }
    bool IsEnabled() const { return m_Enabled; }
    // The last taken click was on the skip label.
    virtual bool IsSkipDialogRequested() const { return false; }
    bool IsPageDone(int32_t kind) const { return kind >= 0 && kind < kPageCount && m_Done[size_t(kind)]; }
    // 0 to 2, or kNoPage.
    int32_t GetCurrentPage() const { return m_Current; }

    // What the notepad's budget counts for the pages (they write 40 bytes).
    int32_t GetSaveSize() const { return 28; }
    virtual void SaveState(qe::CStateWriter& writer) const
    {
        writer.WriteInt(m_Current);
        for (int32_t i = 0; i < kPageCount; ++i)
        {
            writer.WriteBool(false);
            writer.WriteBool(m_Done[size_t(i)]);
            writer.WriteBool(false);
        }
    }
    // False for a current page outside 0 to 3 or bytes that end early.
    virtual bool LoadState(qe::CStateReader& reader)
    {
        const int32_t current = reader.ReadInt();
        std::array<bool, kPageCount> done{};
        for (int32_t i = 0; i < kPageCount; ++i)
        {
            reader.ReadBool();
            done[size_t(i)] = reader.ReadBool();
            reader.ReadBool();
        }
        if (reader.Failed() || current < 0 || current > kNoPage)
            return false;
        m_Current = current;
        m_Done = done;
        return true;
    }

private:
    int32_t m_Current = kNoPage;
    std::array<bool, kPageCount> m_Done{};
    bool m_Changed = false;
    bool m_Enabled = true;
};

} // namespace game
