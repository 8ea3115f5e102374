#include "core/ThreadPool.h"

#include <vector>

#include <gtest/gtest.h>

namespace
{

using mw::mt::CThreadPool;

// Counts the tasks still alive, so a test sees which ones the pool freed.
struct CountedTask : CThreadPool::CTask
{
    explicit CountedTask(int& alive) : m_Alive(alive) { ++m_Alive; }
    ~CountedTask() override { --m_Alive; }
    void Run(CThreadPool::WorkerFlags&) override {}
    int& m_Alive;
};

// Each test gets a fresh process-wide pool.
struct PoolTest : testing::Test
{
    static CThreadPool& Created()
    {
        CThreadPool::Create();
        return *CThreadPool::GetInstance();
    }
    ~PoolTest() override
    {
        CThreadPool::Destroy();
        EXPECT_EQ(alive, 0) << "tasks left undeleted or deleted twice";
    }
    CThreadPool& pool = Created();
    int alive = 0;
};

TEST(ThreadPool, CreatedOnceAndGoneAfterDestroy)
{
    EXPECT_EQ(CThreadPool::GetInstance(), nullptr);
    CThreadPool::Create();
    CThreadPool* pool = CThreadPool::GetInstance();
    ASSERT_NE(pool, nullptr);
    CThreadPool::Create();
    EXPECT_EQ(CThreadPool::GetInstance(), pool);
    EXPECT_FALSE(pool->IsStarted());
    EXPECT_FALSE(pool->Stop());
    CThreadPool::Destroy();
    EXPECT_EQ(CThreadPool::GetInstance(), nullptr);
    CThreadPool::Destroy();
}

TEST_F(PoolTest, IdsCountFromZeroAndTheEleventhTaskIsRefused)
{
    std::vector<CountedTask*> tasks;
    for (int32_t id = 0; id < 10; ++id)
    {
        tasks.push_back(new CountedTask(alive));
        EXPECT_EQ(pool.Enqueue(tasks.back()), id);
    }
    auto* eleventh = new CountedTask(alive);
    EXPECT_EQ(pool.Enqueue(eleventh), -1);
    EXPECT_EQ(pool.EnqueueWithId(eleventh, 99), -1);
    // Cancelling frees a place and hands the task back undeleted.
    EXPECT_TRUE(pool.Cancel(4));
    EXPECT_EQ(alive, 11);
    delete tasks[4];
    // The refused attempt used up id 10.
    EXPECT_EQ(pool.Enqueue(eleventh), 11);
}

TEST_F(PoolTest, EmptyTaskIsRefusedWithAPrintedError)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(pool.Enqueue(nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "error can't enqueue empty task\n");
}

TEST_F(PoolTest, WaitAndCancelOnIdsNeitherQueuedNorRunning)
{
    EXPECT_TRUE(pool.Wait(12345));
    EXPECT_TRUE(pool.Cancel(12345));
    CountedTask task(alive);
    const int32_t id = pool.Enqueue(&task);
    // No worker will ever run it, so waiting for it would never end.
    EXPECT_FALSE(pool.Wait(id));
    EXPECT_TRUE(pool.Cancel(id));
    EXPECT_TRUE(pool.Wait(id));
    EXPECT_EQ(alive, 1);
}

TEST_F(PoolTest, DestroyDeletesTheTasksStillQueued)
{
    pool.Enqueue(new CountedTask(alive));
    pool.Enqueue(new CountedTask(alive));
    EXPECT_EQ(alive, 2);
    CThreadPool::Destroy();
    EXPECT_EQ(alive, 0);
    CThreadPool::Create();
}

} // namespace
