#include "graphics/Flash.h"

#include <algorithm>
#include <vector>

namespace mw::graphics
{

namespace
{

std::vector<CFlash*>& LivePlayers()
{
    static std::vector<CFlash*> players;
    return players;
}

CFlash::SoundHooks& Hooks()
{
    static CFlash::SoundHooks hooks;
    return hooks;
}

} // namespace

void CFlash::SetSoundHooks(SoundHooks hooks)
{
    Hooks() = std::move(hooks);
}

CFlash::CFlash(std::u16string_view path, int width, int height, std::string_view soundName)
{
    LivePlayers().push_back(this);
    Load(path, width, height, soundName);
}

CFlash::~CFlash()
{
    auto& players = LivePlayers();
    players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

bool CFlash::Load(std::u16string_view, int, int, std::string_view)
{
    return false;
}

void CFlash::Play()
{
}

void CFlash::Stop()
{
}

void CFlash::Poll()
{
}

CSurface* CFlash::GetSurface(bool)
{
    return m_Surface;
}

std::u16string CFlash::GetVariable(std::u16string_view) const
{
    return {};
}

void CFlash::SetVariable(std::u16string_view, std::u16string_view)
{
}

void CFlash::PauseAll(bool)
{
}

size_t CFlash::GetLiveCount()
{
    return LivePlayers().size();
}

} // namespace mw::graphics
