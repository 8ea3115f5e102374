#include "game/minigames/MinigamesManager.h"

#include <algorithm>
#include <cstring>

#include "core/FileHelpers.h"
#include "game/hud/Hud.h"
#include "game/hud/Map.h"
#include "game/shell/GameWindow.h"
#include "game/shell/MemberCalls.h"
#include "game/shell/SceneViewManager.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"
#include "qe/scripts/ScriptRecords.h"

namespace game
{

namespace
{

bool HasType(const CMinigame& minigame, const char* type)
{
    return std::strcmp(qe::scripts::CharsOf(minigame.GetMinigameName()), type) == 0;
}

// A 16-bit tag of the minigame's type, so that a state is never read back
// by a minigame of another kind.
uint32_t TypeTag(const CMinigame& minigame)
{
    const mw::core::CFixedString& type = minigame.GetMinigameName();
    return mw::core::Crc32(type.RawChars(), type.Length()) & 0xFFFFu;
}

} // namespace

class CMinigamesManager::CWindowHost : public CMinigamesHost
{
public:
    explicit CWindowHost(CGameWindow& window) : m_Window(window) {}
    qe::CSceneView* GetTopView() override { return &m_Window.GetSceneViewManager().GetTopView(); }
    CHud* GetHud() override { return &m_Window.GetHud(); }

private:
    CGameWindow& m_Window;
};

CMinigamesManager::CMinigamesManager() = default;

CMinigamesManager::~CMinigamesManager()
{
    m_Active.clear();
    m_Minigames.clear();
}

void CMinigamesManager::SetGameWindow(CGameWindow* window)
{
    m_WindowHost = window ? std::make_unique<CWindowHost>(*window) : nullptr;
    m_Host = m_WindowHost.get();
}

bool CMinigamesManager::IsLive(const CMinigame& minigame)
{
    return !minigame.IsWon();
}

bool CMinigamesManager::IsActive(const CMinigame& minigame) const
{
    return std::find(m_Active.begin(), m_Active.end(), &minigame) != m_Active.end();
}

bool CMinigamesManager::HasMinigameOnScene(qe::CScene& scene) const
{
    return std::any_of(m_Minigames.begin(), m_Minigames.end(), [&scene](const std::unique_ptr<CMinigame>& m) {
        return m->IsAvailable() && m->GetScene() == &scene && !HasType(*m, "watch_eyes");
    });
}

int32_t CMinigamesManager::GetActiveDescription(qe::CScene& scene) const
{
    for (const CMinigame* minigame : m_Active)
        if (minigame->GetScene() == &scene)
            return minigame->GetDescription();
    return 0;
}

bool CMinigamesManager::AddMinigame(const mw::core::CFixedString& name, qe::CMinigameBase& block)
{
    (void)name;
    auto* minigame = dynamic_cast<CMinigame*>(&block);
    if (!minigame)
        return false;
    // A block that makes its object anew replaces the earlier one.
    const auto earlier = std::find_if(m_Minigames.begin(), m_Minigames.end(), [&](const std::unique_ptr<CMinigame>& m) {
        return m->GetBlock() && m->GetBlock() == block.GetBlock();
    });
    if (earlier == m_Minigames.end() && m_Minigames.size() >= kMaxMinigames)
        return false;
    if (earlier != m_Minigames.end())
    {
        if (IsActive(**earlier))
        {
            (*earlier)->Detach();
            std::erase(m_Active, earlier->get());
        }
        m_Minigames.erase(earlier);
    }
    m_Minigames.emplace_back(minigame);
    if (qe::CSceneView* top = m_Host ? m_Host->GetTopView() : nullptr)
        ActivateForScene(*top);
    return true;
}

void CMinigamesManager::DetachAll()
{
    for (CMinigame* minigame : m_Active)
        minigame->Detach();
    m_Active.clear();
}

void CMinigamesManager::Clear()
{
    CMemberCalls::Record("Minigames.Clear");
    // Cleared before destruction: a destructor never sees itself active.
    m_Active.clear();
    m_Minigames.clear();
}

void CMinigamesManager::ActivateForScene(qe::CSceneView& view)
{
    CMemberCalls::Record("Minigames.ActivateForScene");
    DetachAll();
    qe::CScene* scene = view.GetScene();
    if (!scene)
        return;
    for (const std::unique_ptr<CMinigame>& minigame : m_Minigames)
    {
        if (minigame->GetScene() != scene)
            continue;
        if (m_Active.size() >= kMaxActive)
            break;
        minigame->Attach(view);
        minigame->Resize(m_Width, m_Height, m_Scale);
        m_Active.push_back(minigame.get());
    }
}

void CMinigamesManager::Update(int32_t ms)
{
    CMemberCalls::Record("Minigames.Update");
    // A minigame may register another while it updates: walk a copy.
    const std::vector<CMinigame*> active = m_Active;
    for (CMinigame* minigame : active)
        if (IsActive(*minigame))
            minigame->Update(ms);
    RemoveFinished();
    RefreshMinigameMode();
}

void CMinigamesManager::RemoveFinished()
{
    for (size_t i = 0; i < m_Minigames.size();)
    {
        CMinigame* minigame = m_Minigames[i].get();
        if (!minigame->IsCompleted())
        {
            ++i;
            continue;
        }
        const bool puzzle = minigame->IsPuzzle();
        std::erase(m_Active, minigame);
        m_Minigames.erase(m_Minigames.begin() + std::ptrdiff_t(i));
        if (CHud* hud = m_Host ? m_Host->GetHud() : nullptr; hud && puzzle)
            hud->GetMap().AddProgress(1);
    }
}

void CMinigamesManager::CheckMinigameMode()
{
    CMemberCalls::Record("Minigames.CheckMinigameMode");
    RefreshMinigameMode();
}

void CMinigamesManager::RefreshMinigameMode()
{
    CHud* hud = m_Host ? m_Host->GetHud() : nullptr;
    if (!hud)
        return;
    const auto running = std::find_if(m_Active.begin(), m_Active.end(), [](const CMinigame* m) {
        return m->IsOnFullScreenScene() && m->IsAvailable();
    });
    if (running != m_Active.end())
    {
        if (!hud->IsInMinigameMode())
        {
            hud->SetMinigameMode(true);
            hud->GetHelpButton().ShowDescription((*running)->GetDescription());
        }
    }
    else if (hud->IsInMinigameMode())
    {
        hud->SetMinigameMode(false);
        hud->GetHelpButton().Hide();
    }
}

void CMinigamesManager::Render(mw::graphics::CRenderer& renderer)
{
    CMemberCalls::Record("Minigames.Render");
    for (CMinigame* minigame : m_Active)
        minigame->Render(renderer);
}

void CMinigamesManager::Resize(int width, int height, float scale)
{
    CMemberCalls::Record("Minigames.Resize");
    m_Width = width;
    m_Height = height;
    m_Scale = scale;
    for (CMinigame* minigame : m_Active)
        minigame->Resize(width, height, scale);
}

bool CMinigamesManager::OnMouseClick(mw::core::CPointF point)
{
    CMemberCalls::Record("Minigames.OnMouseClick");
    if (m_TakesClicks)
        return true;
    const std::vector<CMinigame*> active = m_Active;
    const auto taker = std::find_if(active.begin(), active.end(), [&](CMinigame* m) {
        return IsActive(*m) && IsLive(*m) && m->OnMouseClick(point);
    });
    if (taker == active.end())
        return false;
    RemoveFinished();
    RefreshMinigameMode();
    return true;
}

bool CMinigamesManager::OnPriorityMouseClick(mw::core::CPointF point)
{
    CMemberCalls::Record("Minigames.OnPriorityMouseClick");
    const std::vector<CMinigame*> active = m_Active;
    return std::any_of(active.begin(), active.end(), [&](CMinigame* m) {
        return IsActive(*m) && HasType(*m, "abacus_game") && IsLive(*m) && m->OnMouseClick(point);
    });
}

bool CMinigamesManager::OnMouseMove(mw::core::CPointF point)
{
    const std::vector<CMinigame*> active = m_Active;
    return std::any_of(active.begin(), active.end(),
                       [&](CMinigame* m) { return IsActive(*m) && IsLive(*m) && m->OnMouseMove(point); });
}

bool CMinigamesManager::OnPriorityMouseMove(mw::core::CPointF point)
{
    const std::vector<CMinigame*> active = m_Active;
    return std::any_of(active.begin(), active.end(), [&](CMinigame* m) {
        return IsActive(*m) && HasType(*m, "abacus_game") && IsLive(*m) && m->OnMouseMove(point);
    });
}

void CMinigamesManager::SkipActiveMinigame()
{
    qe::CSceneView* top = m_Host ? m_Host->GetTopView() : nullptr;
    if (!top)
        return;
    qe::CScene* scene = top->GetScene();
    for (CMinigame* minigame : m_Active)
    {
        if (minigame->GetScene() == scene && minigame->IsAvailable())
        {
            // A won one is not skipped again, nor does the skip pass to the next.
            if (IsLive(*minigame))
                minigame->Skip();
            return;
        }
    }
}

void CMinigamesManager::SkipByName(const mw::core::CFixedString& name)
{
    if (!m_Host)
        return;
    for (const std::unique_ptr<CMinigame>& minigame : m_Minigames)
    {
        if (minigame->GetName() == name)
        {
            // A won minigame is not skipped again; neither is the next of that name.
            if (IsLive(*minigame))
                minigame->Skip();
            return;
        }
    }
}

void CMinigamesManager::SaveState(qe::CStateWriter& writer)
{
    writer.WriteInt(int32_t(m_Minigames.size()));
    qe::CStateWriter state;
    state.Allocate(CMinigame::kMaxStateBytes);
    for (const std::unique_ptr<CMinigame>& minigame : m_Minigames)
    {
        state.Reset();
        minigame->SaveState(state);
        // A state past its budget is not kept: the load then refuses it.
        const uint32_t length = state.Failed() ? 0xFFFFu : uint32_t(state.GetLength());
        writer.WriteUInt((TypeTag(*minigame) << 16) | length);
        for (size_t i = 0; !state.Failed() && i < state.GetLength(); ++i)
            writer.WriteByte(state.GetData()[i]);
    }
}

bool CMinigamesManager::LoadState(qe::CStateReader& reader)
{
    const int32_t count = reader.ReadInt();
    if (reader.Failed() || count != int32_t(m_Minigames.size()))
        return false;
    for (const std::unique_ptr<CMinigame>& minigame : m_Minigames)
    {
        const uint32_t header = reader.ReadUInt();
        const uint32_t length = header & 0xFFFFu;
        if (reader.Failed() || (header >> 16) != TypeTag(*minigame) || length > CMinigame::kMaxStateBytes)
            return false;
        const uint8_t* bytes = reader.ReadBytes(length);
        if (length != 0 && !bytes)
            return false;
        qe::CStateReader state(bytes, length);
        if (!minigame->LoadState(state) || state.Failed() || state.GetRemaining() != 0)
            return false;
    }
    return true;
}

} // namespace game
