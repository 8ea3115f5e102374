/*
 * Keeps a bounded queue of tasks and the flags of the workers that run them. Enqueue draws an id,
 * and EnqueueWithId enters the task in both the list and the id map, then signals the event.
 * Cancel and Wait look in the queue first and then among the workers, taking the two locks one
 * after the other. List and map describe the same tasks, so they must change together under the
 * queue lock.
 */
#include "core/ThreadPool.h"

#include "core/Threading.h"

namespace mw::mt
{

namespace
{

CThreadPool* g_Pool = nullptr;

} // namespace

void CThreadPool::Create()
{
    if (!g_Pool)
        g_Pool = new CThreadPool;
}

void CThreadPool::Destroy()
{
    delete g_Pool;
    g_Pool = nullptr;
}

CThreadPool* CThreadPool::GetInstance()
{
    return g_Pool;
}

CThreadPool::CThreadPool() : m_WorkerCount(GetProcessorCount())
{
    m_QueueLock.Init();
    m_WorkersLock.Init();
    m_WorkEvent.Create();
}

CThreadPool::~CThreadPool()
{
    Stop();
    // Stop returns early when the pool was not started, so tasks still queued are freed here. The
    // locks are deleted last because the steps above take them.
    if (m_QueueLock.Lock())
    {
        DeleteQueuedTasks();
        m_QueueLock.Unlock();
    }
    m_WorkEvent.Close();
    m_WorkersLock.Delete();
    m_QueueLock.Delete();
}

int32_t CThreadPool::Enqueue(CTask* task)
{
    if (!task)
    {
        PrintError("error can't enqueue empty task\n");
        return -1;
    }
    // The counter starts at -1, so the first id is 0. A refused task still uses up its id.
    return EnqueueWithId(task, AtomicIncrement(&m_NextId));
}

int32_t CThreadPool::EnqueueWithId(CTask* task, int32_t id)
{
    if (!m_QueueLock.Lock())
        return -1;
    // With ten tasks queued the eleventh is refused, and the caller still owns it.
    if (m_Queue.size() >= kMaxQueued)
    {
        m_QueueLock.Unlock();
        return -1;
    }
    m_Queue.emplace_front(task, id);
    auto entry = m_QueuedById.emplace(id, task);
    if (!m_QueueLock.Unlock())
        return -1;
    if (m_WorkEvent.Set())
        return id;
    // Reported as not queued, so the task must not stay behind in the queue.
    if (m_QueueLock.Lock())
    {
        m_Queue.remove(std::make_pair(task, id));
        m_QueuedById.erase(entry);
        m_QueueLock.Unlock();
    }
    return -1;
}

bool CThreadPool::Cancel(int32_t id)
{
    if (!m_QueueLock.Lock())
        return false;
    const size_t removed = m_QueuedById.erase(id);
    m_Queue.remove_if([id](const std::pair<CTask*, int32_t>& queued) { return queued.second == id; });
    if (!m_QueueLock.Unlock())
        return false;
    if (removed != 0)
        return true;
    if (!m_WorkersLock.Lock())
        return false;
    // Only sets a flag: the task ends when its Run next polls it, so it may still be running when
    // Cancel returns.
    for (WorkerFlags* worker : m_Workers)
        if (worker->taskId == id)
            worker->cancel = true;
    return m_WorkersLock.Unlock();
}

bool CThreadPool::FindQueued(int32_t id, bool& queued)
{
    if (!m_QueueLock.Lock())
        return false;
    queued = m_QueuedById.count(id) != 0;
    return m_QueueLock.Unlock();
}

bool CThreadPool::FindRunning(int32_t id, bool& running)
{
    if (!m_WorkersLock.Lock())
        return false;
    running = false;
    for (const WorkerFlags* worker : m_Workers)
        running = running || worker->taskId == id;
    return m_WorkersLock.Unlock();
}

bool CThreadPool::Wait(int32_t id)
{
    // Both locks are free during the sleep, so other threads can change the queue and the flags
    // between polls.
    for (;;)
    {
        bool queued = false;
        if (!FindQueued(id, queued))
            return false;
        if (queued)
        {
            // Without workers nothing will ever take it off the queue.
            if (!m_Started)
                return false;
            core::Sleep(1);
            continue;
        }
        bool running = false;
        if (!FindRunning(id, running))
            return false;
        if (!running)
            return true;
        core::Sleep(1);
    }
}

bool CThreadPool::Stop()
{
    if (!m_Started)
        return false;
    bool joined = true;
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        if (i < m_Workers.size())
            m_Workers[i]->stop = true;
        // Join stands first so that it runs for every thread; after one failure, the reverse order
        // would skip the remaining joins.
        joined = m_Threads[i]->Join() && joined;
        delete m_Threads[i];
    }
    if (m_QueueLock.Lock())
    {
        DeleteQueuedTasks();
        m_QueueLock.Unlock();
    }
    for (WorkerFlags* worker : m_Workers)
        delete worker;
    m_Threads.clear();
    m_Workers.clear();
    m_Started = false;
    return joined;
}

void CThreadPool::DeleteQueuedTasks()
{
    // The map holds the same pointers as the list, so tasks are deleted through the list alone.
    for (auto& queued : m_Queue)
        delete queued.first;
    m_Queue.clear();
    m_QueuedById.clear();
}

} // namespace mw::mt
