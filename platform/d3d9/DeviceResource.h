#pragma once

// The base of every object a device creates: it keeps the device object
// alive for as long as the resource exists (see CDevice::AttachChild).

#include "platform/d3d9/Device.h"

namespace mw::platform::d3d9
{

class CDeviceResource
{
public:
    CDevice* GetOwner() const { return m_Device; }

protected:
    explicit CDeviceResource(CDevice* device) : m_Device(device) { m_Device->AttachChild(); }
    // Runs after the derived object's members are gone, so the device is the
    // last thing a resource touches.
    ~CDeviceResource() { m_Device->DetachChild(); }

    CDeviceResource(const CDeviceResource&) = delete;
    CDeviceResource& operator=(const CDeviceResource&) = delete;

    CDevice* m_Device;
};

} // namespace mw::platform::d3d9
