/*
 * Builds command trees from small XML scripts and steps them on a clock moved by hand, to check
 * when each child is created, started and finished. Build compiles the XML and has the factory
 * create the tree; Advance then moves the clock and updates that tree. The leaves stamp what they
 * do into one shared log through Note, and TakeLog empties it, so each expected list holds just
 * what happened since the list before. Messages the factory reports are captured apart from that
 * log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/TimeManager.h"
#include "qe/scripts/CommandFactory.h"
#include "qe/scripts/ParallelCommand.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/scripts/ScriptFixtures.h"

using namespace qe::scripts;

namespace
{

// Trees of test leaves on a hand-moved clock: "t_wait" (ms, tag) runs for ms
// milliseconds of frame time, "t_mark" (tag) acts and finishes while it is
// built, "t_null" makes nothing. Each leaf writes what it does into the log
// with the frame time.
class CommandTrees : public testing::Test
{
protected:
    // The clock function reads m_Now, which is declared before m_Time and so already holds 1000
    // whenever it is called.
    CommandTrees() : m_Time([this] { return m_Now; })
    {
        // Takes the reading at 1000 first, so that the delta of the first Advance is exactly its
        // ms.
        m_Time.Update();
        m_Factory.Register("t_wait", [this](const CCommandRecord& leaf, qe::CScene* scene, void* window) {
            return std::make_unique<CWait>(*this, leaf.GetArguments(), scene, window);
        });
        // The note is written during creation. The empty argument list then gives a wait of 0 ms,
        // which finishes in its constructor without a "start" entry.
        m_Factory.Register("t_mark", [this](const CCommandRecord& leaf, qe::CScene* scene, void* window) {
            Note("mark", leaf.GetArguments().GetTextByKey("tag"), scene, window);
            return std::make_unique<CWait>(*this, CArgumentList(), scene, window);
        });
        m_Factory.Register("t_null", [](const CCommandRecord&, qe::CScene*, void*) { return nullptr; });
    }

    // The tree of a quest whose one auto-action block runs the command element.
    std::unique_ptr<CCommandBase> Build(const std::string& command)
    {
        // The image is kept in a member because a sequence creates its later children during
        // Update, after this call has returned. The next Build replaces it, so step a tree to its
        // end before building another.
        m_Image = mw::test::Compile(mw::test::QuestXml("<auto_action_block guid=\"T\"><commands>" + command +
                                                       "</commands></auto_action_block>"));
        if (m_Image.size() <= 4)
        {
            ADD_FAILURE() << "not XML: " << command;
            return nullptr;
        }
        const CSceneRecord scene = CQuestRecord(m_Image.data() + 4).GetFirstScene();
        const CAutoActionBlockRecord block(scene.GetFirstBlock(EBlockKind::AutoAction).GetData());
        return m_Factory.CreateCommand(block.GetTree(), Scene(), Window());
    }

    // One frame after ms milliseconds; updates the tree unless it is finished.
    void Advance(CCommandBase& tree, int ms)
    {
        m_Now += ms;
        m_Time.Update();
        ASSERT_EQ(m_Time.GetLastDelta(), ms);
        if (!tree.IsFinished())
            tree.Update();
    }

    std::vector<std::string> TakeLog() { return std::exchange(m_Log, {}); }

    // Pointers the leaves must be handed; never dereferenced.
    qe::CScene* Scene() { return reinterpret_cast<qe::CScene*>(&m_SceneTag); }
    void* Window() { return &m_WindowTag; }

    // Stamps the entry with the clock in whole milliseconds, as in "1500 end a", and checks that
    // the scene and window reached the leaf unchanged through however many containers.
    void Note(const char* what, const std::string& tag, qe::CScene* scene, void* window)
    {
        m_Log.push_back(std::to_string(int(m_Now)) + " " + what + " " + tag);
        EXPECT_EQ(scene, Scene());
        EXPECT_EQ(window, Window());
    }

    // Counts frame time down to zero. It holds a reference to the fixture, so a tree must not
    // outlive its test.
    class CWait : public CCommandBase
    {
    public:
        // Without arguments: finished at once.
        CWait(CommandTrees& test, const CArgumentList& args, qe::CScene* scene, void* window)
            : CCommandBase(scene, window), m_Test(test), m_LeftMs(args.GetInt(0)), m_Tag(args.GetTextByKey("tag"))
        {
            if (m_LeftMs <= 0)
                SetFinished();
            else
                m_Test.Note("start", m_Tag, scene, window);
        }
        void Update() override
        {
            // A container must not update a child that has already finished.
            EXPECT_FALSE(IsFinished());
            m_LeftMs -= m_Test.m_Time.GetLastDelta();
            // Reaching exactly 0 ends the wait: 500 ms less two frames of 250 finishes in the
            // second frame.
            if (m_LeftMs > 0)
                return;
            m_Test.Note("end", m_Tag, GetScene(), GetGameWindow());
            SetFinished();
        }

    private:
        CommandTrees& m_Test;
        long m_LeftMs;
        std::string m_Tag;
    };

    double m_Now = 1000;
    mw::core::CTimeManager m_Time;
    CCommandFactory m_Factory;
    std::vector<uint8_t> m_Image;
    std::vector<std::string> m_Log;
    int m_SceneTag = 0;
    int m_WindowTag = 0;
    mw::test::CLogCapture m_Messages;
};

using Log = std::vector<std::string>;

TEST_F(CommandTrees, SequenceBuildsEachChildWhenItsTurnComes)
{
    auto tree = Build(R"(<sequence><t_wait ms="500" tag="a"/><t_mark tag="b"/><t_wait ms="300" tag="c"/>
                         <t_mark tag="d"/></sequence>)");
    ASSERT_TRUE(tree);
    EXPECT_EQ(TakeLog(), (Log{"1000 start a"}));
    Advance(*tree, 250);
    EXPECT_TRUE(TakeLog().empty());
    Advance(*tree, 250);
    // The mark is built only now, and the next wait starts in the same frame.
    EXPECT_EQ(TakeLog(), (Log{"1500 end a", "1500 mark b", "1500 start c"}));
    EXPECT_FALSE(tree->IsFinished());
    Advance(*tree, 300);
    // The last mark finishes while it is built, so the sequence ends in the same frame as "c".
    EXPECT_EQ(TakeLog(), (Log{"1800 end c", "1800 mark d"}));
    EXPECT_TRUE(tree->IsFinished());
}

TEST_F(CommandTrees, ParallelRunsChildrenTogetherAndNestedContainersWait)
{
    auto tree = Build(R"(<parallel><t_wait ms="300" tag="a"/><t_wait ms="500" tag="b"/><t_mark tag="c"/>
                         <sequence><parallel><t_wait ms="200" tag="d"/><t_wait ms="100" tag="e"/></parallel>
                         <t_mark tag="f"/></sequence></parallel>)");
    ASSERT_TRUE(tree);
    EXPECT_EQ(TakeLog(), (Log{"1000 start a", "1000 start b", "1000 mark c", "1000 start d", "1000 start e"}));
    // Of the four children the mark "c" is already finished, which leaves "a", "b" and the
    // sequence.
    EXPECT_EQ(static_cast<CParallelCommand&>(*tree).GetRunningCount(), 3u);
    Advance(*tree, 100);
    EXPECT_EQ(TakeLog(), (Log{"1100 end e"}));
    Advance(*tree, 100);
    // "d" was the last one running in the inner parallel, so the sequence moves on to "f" in this
    // frame and is finished with it.
    EXPECT_EQ(TakeLog(), (Log{"1200 end d", "1200 mark f"}));
    Advance(*tree, 100);
    EXPECT_EQ(TakeLog(), (Log{"1300 end a"}));
    EXPECT_EQ(static_cast<CParallelCommand&>(*tree).GetRunningCount(), 1u);
    // "b" has used 300 of its 500 ms by now.
    Advance(*tree, 200);
    EXPECT_EQ(TakeLog(), (Log{"1500 end b"}));
    EXPECT_TRUE(tree->IsFinished());
}

TEST_F(CommandTrees, TreesWhoseChildrenFinishWhileBuiltFinishAtOnce)
{
    const char* trees[] = {
        "<sequence/>",
        "<parallel/>",
        R"(<parallel><t_mark tag="x"/><t_wait ms="0"/><t_null/><not_registered/></parallel>)",
        R"(<sequence><t_null/><t_mark tag="x"/><not_registered/><parallel><t_mark tag="y"/></parallel></sequence>)",
    };
    for (const char* xml : trees)
    {
        auto tree = Build(xml);
        ASSERT_TRUE(tree) << xml;
        EXPECT_TRUE(tree->IsFinished()) << xml;
    }
    // The two empty containers log nothing; the parallel gives the first "x", the sequence the
    // second "x" and then "y".
    EXPECT_EQ(TakeLog(), (Log{"1000 mark x", "1000 mark x", "1000 mark y"}));
}

TEST_F(CommandTrees, UnknownKeywordIsReportedAndCountsAsFinished)
{
    m_Messages.Mark();
    // With no container around it, the missing command leaves the caller with a null tree.
    EXPECT_EQ(Build(R"(<no_such_command a="1"/>)"), nullptr);
    EXPECT_NE(m_Messages.Since().find("caption: Error\nmessage: Command is not registered: 'no_such_command'"),
              std::string::npos);

    // Inside a sequence the missing leaf is passed and the next one runs.
    auto tree = Build(R"(<sequence><t_wait ms="100" tag="a"/><missing_one/><t_wait ms="100" tag="b"/></sequence>)");
    Advance(*tree, 100);
    // "b" starts at 1100 but is not charged for the 100 ms of that frame, or it would end here
    // too.
    EXPECT_EQ(TakeLog(), (Log{"1000 start a", "1100 end a", "1100 start b"}));
    EXPECT_NE(m_Messages.Since().find("Command is not registered: 'missing_one'"), std::string::npos);
    Advance(*tree, 100);
    EXPECT_TRUE(tree->IsFinished());
}

TEST_F(CommandTrees, RegisteringAKeywordAgainReplacesItsCreator)
{
    // This creator returns null, so the log entry is the only proof that it ran.
    m_Factory.Register("t_mark", [this](const CCommandRecord& leaf, qe::CScene* scene, void* window) {
        Note("second", leaf.GetArguments().GetTextByKey("tag"), scene, window);
        return nullptr;
    });
    auto tree = Build(R"(<t_mark tag="z"/>)");
    EXPECT_EQ(tree, nullptr);
    EXPECT_EQ(TakeLog(), (Log{"1000 second z"}));
    // Keywords match exactly: neither a prefix nor another case finds it.
    m_Messages.Mark();
    EXPECT_EQ(Build(R"(<t_mar tag="z"/>)"), nullptr);
    EXPECT_EQ(Build(R"(<T_MARK tag="z"/>)"), nullptr);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_NE(m_Messages.Since().find("Command is not registered: 'T_MARK'"), std::string::npos);
}

} // namespace
