/*
 * Appends vertex data to one GL buffer and restarts at offset zero in fresh, possibly larger
 * storage when the data does not fit; Upload binds nothing, so the buffer must already be on
 * GL_ARRAY_BUFFER.
 */
#include "platform/d3d9/StreamBuffer.h"

#include <cstring>

namespace mw::platform::d3d9
{

using namespace gl;

bool CStreamBuffer::Create(size_t capacity)
{
    glGenBuffers(1, &m_Buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    m_Capacity = capacity;
    m_Offset = 0;
    return m_Buffer != 0 && glGetError() == GL_NO_ERROR;
}

void CStreamBuffer::Destroy()
{
    if (m_Buffer)
        glDeleteBuffers(1, &m_Buffer);
    m_Buffer = 0;
}

bool CStreamBuffer::Upload(const void* data, size_t bytes, size_t stride, GLint* firstVertex, bool* orphaned)
{
    // Rounds up to a whole stride: from offset 100 with stride 24, 123 / 24 * 24 gives 120, which
    // is vertex 5.
    size_t offset = (m_Offset + stride - 1) / stride * stride;
    *orphaned = false;
    if (offset + bytes > m_Capacity)
    {
        while (m_Capacity < bytes)
            m_Capacity *= 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Capacity), nullptr, GL_STREAM_DRAW);
        offset = 0;
        *orphaned = true;
    }
    // Skipping synchronisation works because this range has not been written since the storage was
    // last replaced.
    void* target = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (!target)
        return false;
    std::memcpy(target, data, bytes);
    glUnmapBuffer(GL_ARRAY_BUFFER);
    *firstVertex = static_cast<GLint>(offset / stride);
    m_Offset = offset + bytes;
    return true;
}

} // namespace mw::platform::d3d9
