#include "graphics/PixelShader.h"

#include <cstdint>
#include <map>

#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "graphics/D3DDevice.h"

namespace mw::graphics
{

namespace
{

struct ShaderEntry
{
    // Null after ReleaseAllPixelShaders.
    IDirect3DPixelShader9* Shader = nullptr;
    bool Released = false;
    // Set while Shader is released: the Direct3D object that was in use
    // then, held so that it stays distinct from the one a device made anew
    // comes with (a freed object's address could be reused).
    IDirect3D9* ReleasedUnder = nullptr;
};

// Keyed by the compiled code's address. Never destroyed: device objects must
// not be released while the process ends.
std::map<uintptr_t, ShaderEntry>& ShaderTable()
{
    static auto* table = new std::map<uintptr_t, ShaderEntry>();
    return *table;
}

uintptr_t KeyOf(ID3DXBuffer* code)
{
    return reinterpret_cast<uintptr_t>(code);
}

void ForgetRelease(ShaderEntry& entry)
{
    if (entry.ReleasedUnder)
        entry.ReleasedUnder->Release();
    entry.ReleasedUnder = nullptr;
}

// The device shader for compiled code; null (logged) when the device refuses it.
IDirect3DPixelShader9* CreateDeviceShader(IDirect3DDevice9* device, ID3DXBuffer* code)
{
    IDirect3DPixelShader9* shader = nullptr;
    if (FAILED(device->CreatePixelShader(static_cast<const DWORD*>(code->GetBufferPointer()), &shader)) || !shader)
    {
        core::CLog::GetInstance().Print("graphics", 3, "CreatePixelShader failed");
        return nullptr;
    }
    return shader;
}

} // namespace

CPixelShader::~CPixelShader()
{
    Release();
}

bool CPixelShader::LoadShader(const char* path, const char* entryPoint, const char* profile)
{
    Release();
    IDirect3DDevice9* device = CD3DDevice::GetInstance().GetDevice();
    if (!device || !path || !entryPoint || !profile)
        return false;
    core::CResourceFileSystem& files = core::CResourceFileSystem::GetInstance();
    uint32_t size = 0;
    const uint8_t* source = files.LoadFile(path, size);
    if (!source)
        return false;
    ID3DXBuffer* errors = nullptr;
    const HRESULT result = D3DXCompileShader(reinterpret_cast<const char*>(source), size, nullptr, nullptr, entryPoint,
                                             profile, 0, &m_Code, &errors, &m_Constants);
    files.FreeFile(source);
    if (SUCCEEDED(result) && m_Code)
    {
        if (errors)
            errors->Release();
        IDirect3DPixelShader9* shader = CreateDeviceShader(device, m_Code);
        if (!shader)
        {
            Release();
            return false;
        }
        ShaderTable()[KeyOf(m_Code)].Shader = shader;
        return true;
    }
    if (errors)
    {
        core::CLog::GetInstance().Print("graphics", 3, "LoadShader failed: %s",
                                        static_cast<const char*>(errors->GetBufferPointer()));
        errors->Release();
    }
    Release();
    return false;
}

void CPixelShader::Release()
{
    if (m_Constants)
        m_Constants->Release();
    m_Constants = nullptr;
    if (!m_Code)
        return;
    auto& table = ShaderTable();
    auto found = table.find(KeyOf(m_Code));
    if (found != table.end())
    {
        if (found->second.Shader)
            found->second.Shader->Release();
        ForgetRelease(found->second);
        // The entry goes even when empty: a later buffer may get this address.
        table.erase(found);
    }
    m_Code->Release();
    m_Code = nullptr;
}

IDirect3DPixelShader9* CPixelShader::GetDeviceShader() const
{
    if (!m_Code)
        return nullptr;
    auto& table = ShaderTable();
    auto found = table.find(KeyOf(m_Code));
    if (found == table.end())
        return nullptr;
    ShaderEntry& entry = found->second;
    if (entry.Shader || !entry.Released)
        return entry.Shader;
    // Released: made again only on a device that came after the release.
    const CD3DDevice& holder = CD3DDevice::GetInstance();
    if (!holder.GetDevice() || !holder.GetDirect3D() || holder.GetDirect3D() == entry.ReleasedUnder)
        return nullptr;
    ForgetRelease(entry);
    entry.Shader = CreateDeviceShader(holder.GetDevice(), m_Code);
    entry.Released = entry.Shader == nullptr;
    if (!entry.Shader)
    {
        // Not tried again on this device.
        entry.ReleasedUnder = holder.GetDirect3D();
        entry.ReleasedUnder->AddRef();
    }
    return entry.Shader;
}

void ReleaseAllPixelShaders()
{
    IDirect3D9* direct3d = CD3DDevice::GetInstance().GetDirect3D();
    for (auto& [key, entry] : ShaderTable())
    {
        if (!entry.Shader)
            continue;
        entry.Shader->Release();
        entry.Shader = nullptr;
        entry.Released = true;
        ForgetRelease(entry);
        entry.ReleasedUnder = direct3d;
        if (direct3d)
            direct3d->AddRef();
    }
}

} // namespace mw::graphics
