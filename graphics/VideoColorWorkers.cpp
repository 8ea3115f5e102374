/*
 * Shares a job of numbered stripes between the calling thread and persistent helper threads. Run
 * publishes the job under the mutex and wakes the helpers, then everyone claims stripes through
 * the atomic m_Next and reports them in m_Done. Run returns once m_Done reaches the stripe count,
 * so the job's context can live on the caller's stack.
 */
#include "graphics/VideoColorWorkers.h"

#include <algorithm>
#include <system_error>

namespace mw::graphics
{

CVideoColorWorkers::CVideoColorWorkers(unsigned workers)
{
    m_Threads.reserve(workers);
    for (unsigned i = 0; i < workers; ++i)
    {
        try
        {
            m_Threads.emplace_back([this] { Work(); });
        }
        catch (const std::system_error&)
        {
            // Fewer helpers only make the conversion slower.
            break;
        }
    }
}

CVideoColorWorkers::~CVideoColorWorkers()
{
    {
        // Set under the mutex, so a worker between testing its condition and falling asleep cannot
        // miss the wake-up.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    for (std::thread& thread : m_Threads)
        thread.join();
}

CVideoColorWorkers& CVideoColorWorkers::Shared()
{
    // hardware_concurrency may return 0; raising it to 1 first keeps the unsigned subtraction from
    // wrapping. 0 or 1 gives no helpers, 8 gives 4.
    static CVideoColorWorkers workers(std::min(4u, std::max(std::thread::hardware_concurrency(), 1u) - 1));
    return workers;
}

// In generation 3 with stripe 5 next, m_Next is 0x0000000300000005, and adding 1 moves to stripe 6
// without touching the generation. A failed exchange reloads next, so both tests run again on the
// fresh value.
bool CVideoColorWorkers::Take(uint32_t generation, uint32_t count, uint32_t& stripe)
{
    uint64_t next = m_Next.load(std::memory_order_relaxed);
    for (;;)
    {
        if (uint32_t(next >> 32) != generation || uint32_t(next) >= count)
            return false;
        if (m_Next.compare_exchange_weak(next, next + 1, std::memory_order_acquire, std::memory_order_relaxed))
        {
            stripe = uint32_t(next);
            return true;
        }
    }
}

void CVideoColorWorkers::Run(StripeFn fn, void* context, unsigned stripes)
{
    if (stripes == 0)
        return;
    uint32_t generation;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        generation = ++m_Generation;
        m_Fn = fn;
        m_Context = context;
        m_Count = stripes;
        // Cleared before m_Next is released, so the reset cannot wipe out the count of a stripe
        // already claimed from this job.
        m_Done.store(0, std::memory_order_relaxed);
        m_Next.store(uint64_t(generation) << 32, std::memory_order_release);
    }
    if (!m_Threads.empty())
        m_Wake.notify_all();
    uint32_t stripe;
    while (Take(generation, stripes, stripe))
    {
        fn(context, stripe);
        m_Done.fetch_add(1, std::memory_order_acq_rel);
    }
    // The stripes the workers took; their pixels are visible once the count
    // is read with acquire.
    for (uint32_t done = m_Done.load(std::memory_order_acquire); done < stripes;
         done = m_Done.load(std::memory_order_acquire))
        m_Done.wait(done, std::memory_order_acquire);
}

void CVideoColorWorkers::Work()
{
    uint32_t seen = 0;
    for (;;)
    {
        StripeFn fn;
        void* context;
        uint32_t count;
        uint32_t generation;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Wake.wait(lock, [&] { return m_Stop || m_Generation != seen; });
            if (m_Stop)
                return;
            // A worker that slept through several jobs joins just the latest. The job is copied
            // because Run may publish another once the lock is gone.
            seen = generation = m_Generation;
            fn = m_Fn;
            context = m_Context;
            count = m_Count;
        }
        uint32_t stripe;
        while (Take(generation, count, stripe))
        {
            fn(context, stripe);
            // fetch_add returns the old value, hence the + 1. Whoever finishes the last stripe
            // wakes the caller.
            if (m_Done.fetch_add(1, std::memory_order_acq_rel) + 1 == count)
                m_Done.notify_one();
        }
    }
}

} // namespace mw::graphics
