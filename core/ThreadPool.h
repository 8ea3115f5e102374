#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <utility>
#include <vector>

#include "core/CriticalSection.h"
#include "core/Event.h"
#include "core/Thread.h"

namespace mw::mt
{

// A queue of at most 10 tasks with ids, for worker threads to run. This
// program never starts workers: IsStarted stays false, and the video players,
// its only users, then decode on the main thread. The queue, its id map and
// the id counter work all the same.
class CThreadPool
{
public:
    // The flags of the worker that runs a task, and the id it runs (-1: none).
    struct WorkerFlags
    {
        bool stop = false;
        bool cancel = false;
        int32_t taskId = -1;
    };

    // A unit of work. Run polls IsInterrupted(flags) and returns early when
    // it is true.
    class CTask
    {
    public:
        virtual ~CTask() = default;
        virtual void Run(WorkerFlags& flags) = 0;
    };

    static constexpr size_t kMaxQueued = 10;

    // Makes the process-wide pool once; a second call does nothing.
    static void Create();
    // Stops the workers, deletes the tasks still queued and the pool; GetInstance is null again.
    static void Destroy();
    // The pool; null before Create and after Destroy.
    static CThreadPool* GetInstance();

    bool IsStarted() const { return m_Started; }

    // The pool owns a queued task until a worker has run it or Cancel hands it
    // back. A null task prints "error can't enqueue empty task\n" and gives -1;
    // otherwise the next id (from 0, taken atomically) goes to EnqueueWithId.
    int32_t Enqueue(CTask* task);
    // Puts the task at the front of the queue under the id and wakes a
    // worker. -1 when 10 tasks are queued already or a lock or event step
    // fails (the task is then not queued); else the id.
    int32_t EnqueueWithId(CTask* task, int32_t id);
    // Takes every queued task of the id off the queue (not freeing it: the
    // caller owns it again) and gives true; else flags the worker running the
    // id, if any, to cancel, and gives true. False when a lock step fails.
    bool Cancel(int32_t id);
    // Waits, polling every millisecond, while the id is queued or running;
    // true once it is neither. False when a lock step fails, and at once when
    // the id is queued but no worker runs that could ever take it.
    bool Wait(int32_t id);
    static bool IsInterrupted(const WorkerFlags& flags) { return flags.stop || flags.cancel; }
    // When started: stops and joins every worker (false when a join fails),
    // deletes the queued tasks, clears everything and the started flag.
    // False when not started.
    bool Stop();

private:
    CThreadPool();
    ~CThreadPool();
    // Deletes every queued task and empties queue and map; queue lock held.
    void DeleteQueuedTasks();
    // Whether the id is queued, or run by a worker; false when the lock fails.
    bool FindQueued(int32_t id, bool& queued);
    bool FindRunning(int32_t id, bool& running);

    std::vector<WorkerFlags*> m_Workers;
    // Newest first.
    std::list<std::pair<CTask*, int32_t>> m_Queue;
    // The queued tasks by id (an id given twice to EnqueueWithId has two entries).
    std::multimap<int32_t, CTask*> m_QueuedById;
    std::vector<CThread*> m_Threads;
    // Guards m_Queue and m_QueuedById.
    CCriticalSection m_QueueLock;
    // Guards m_Workers; never held together with m_QueueLock.
    CCriticalSection m_WorkersLock;
    CEvent m_WorkEvent;
    int32_t m_NextId = -1;
    // Workers a start would run: the processor count at construction.
    int m_WorkerCount = 0;
    bool m_Started = false;
};

} // namespace mw::mt
