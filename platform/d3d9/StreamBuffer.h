#pragma once

// One persistent vertex buffer that draws from memory stream through: each
// upload goes after the previous one, mapped without synchronisation, and
// the buffer is orphaned (given fresh storage) only when it is full, so the
// driver never waits for earlier draws and nothing is allocated per draw.

#include <cstddef>

#include "platform/d3d9/GlApi.h"

namespace mw::platform::d3d9
{

class CStreamBuffer
{
public:
    // Context current. The buffer stays bound to GL_ARRAY_BUFFER.
    bool Create(size_t capacity);
    void Destroy();
    // Forgets the buffer without GL calls (its context is gone).
    void Abandon() { m_Buffer = 0; }

    // Copies the vertices in at an offset that is a whole number of strides,
    // so one attribute setup serves every upload: *firstVertex is the index to
    // draw from. *orphaned tells whether fresh storage was taken.
    bool Upload(const void* data, size_t bytes, size_t stride, GLint* firstVertex, bool* orphaned);

    GLuint GetName() const { return m_Buffer; }

private:
    GLuint m_Buffer = 0;
    size_t m_Capacity = 0;
    // Where the next upload may start.
    size_t m_Offset = 0;
};

} // namespace mw::platform::d3d9
