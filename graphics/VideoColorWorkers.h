#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace mw::graphics
{

// A few persistent threads that share one job of numbered stripes with the
// thread that hands it over. Run publishes the job, converts stripes itself
// and returns once every stripe is done; a worker takes the next stripe
// until none is left, so a thread the machine holds back simply takes fewer.
// Nothing is allocated per job. Run must be called from one thread at a time
// (the video players call it from the main thread). The threads start with
// the object and are stopped and joined when it is destroyed.
class CVideoColorWorkers
{
public:
    // Converts stripe `stripe` of the job whose data is `context`.
    using StripeFn = void (*)(void* context, unsigned stripe);

    explicit CVideoColorWorkers(unsigned workers);
    ~CVideoColorWorkers();
    CVideoColorWorkers(const CVideoColorWorkers&) = delete;
    CVideoColorWorkers& operator=(const CVideoColorWorkers&) = delete;

    // Threads that help the caller; 0 when none could be started.
    unsigned Workers() const { return unsigned(m_Threads.size()); }

    // Runs fn(context, 0..stripes-1), each stripe once, and returns when all
    // are done.
    void Run(StripeFn fn, void* context, unsigned stripes);

    // The shared workers of the video conversion, started on first use:
    // min(4, hardware threads - 1) of them.
    static CVideoColorWorkers& Shared();

private:
    void Work();
    // Takes the next stripe of job `generation`; false when that job has
    // none left or a later job has replaced it.
    bool Take(uint32_t generation, uint32_t count, uint32_t& stripe);

    std::vector<std::thread> m_Threads;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    // The published job, written and read under m_Mutex.
    StripeFn m_Fn = nullptr;
    void* m_Context = nullptr;
    uint32_t m_Count = 0;
    uint32_t m_Generation = 0;
    bool m_Stop = false;
    // The job's generation in the high half and its next stripe in the low
    // half, so a worker that wakes after its job ended cannot take a stripe
    // of the next one with the old job's function.
    std::atomic<uint64_t> m_Next{0};
    // Stripes finished of the current job; the caller waits on it.
    std::atomic<uint32_t> m_Done{0};
};

} // namespace mw::graphics
