#pragma once

#include <cstddef>
#include <utility>

#include "gui/RefCountedObj.h"

namespace mw::misc
{

// A counted pointer to a CRefCountedObj (or null): taking a non-null pointer
// (construction, copy, assignment) adds a holder, and reset, reassignment
// and destruction release the old one (which deletes it after its last
// holder). The new pointer is counted before the old one is released, so
// assigning the same object again is harmless. Functions that hand out
// widgets return one of these already holding its count.
template <class T = CRefCountedObj>
class CCountedRef
{
public:
    CCountedRef() = default;
    CCountedRef(std::nullptr_t) {}
    // Explicit: wrapping a raw pointer takes a count, and dropping the
    // temporary again would delete an object nobody else held yet.
    explicit CCountedRef(T* object) : m_Object(object) { Take(m_Object); }
    CCountedRef(const CCountedRef& other) : m_Object(other.m_Object) { Take(m_Object); }
    CCountedRef(CCountedRef&& other) noexcept : m_Object(std::exchange(other.m_Object, nullptr)) {}
    // From a reference to a derived class.
    template <class U>
    CCountedRef(const CCountedRef<U>& other) : m_Object(other.Get())
    {
        Take(m_Object);
    }
    ~CCountedRef() { Drop(m_Object); }

    CCountedRef& operator=(const CCountedRef& other)
    {
        Reset(other.m_Object);
        return *this;
    }
    CCountedRef& operator=(CCountedRef&& other) noexcept
    {
        if (this != &other)
        {
            T* old = std::exchange(m_Object, std::exchange(other.m_Object, nullptr));
            Drop(old);
        }
        return *this;
    }
    CCountedRef& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    // Holds the object (counted first), then lets the old one go.
    void Reset(T* object = nullptr)
    {
        Take(object);
        T* old = std::exchange(m_Object, object);
        Drop(old);
    }

    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }

    // A reference of another type to the same object, null when it is not one.
    template <class U>
    CCountedRef<U> DynamicCast() const
    {
        return CCountedRef<U>(dynamic_cast<U*>(m_Object));
    }

    friend bool operator==(const CCountedRef& a, const CCountedRef& b) { return a.m_Object == b.m_Object; }
    friend bool operator==(const CCountedRef& a, const T* b) { return a.m_Object == b; }
    friend bool operator==(const CCountedRef& a, std::nullptr_t) { return a.m_Object == nullptr; }

private:
    static void Take(T* object)
    {
        if (object)
            static_cast<CRefCountedObj*>(object)->AddRef();
    }
    static void Drop(T* object)
    {
        if (object)
            static_cast<CRefCountedObj*>(object)->Release();
    }

    T* m_Object = nullptr;
};

} // namespace mw::misc
