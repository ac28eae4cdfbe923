/** @file NotificationCenter_test.cpp Posting, sender filters and changes made from inside an observer. */
#include "engine/event/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine::test {
namespace {

// Registers observers on the shared notification center, posts by name and checks which callbacks
// ran and what object they got. Each test has three fresh nodes that serve as observer targets, as
// sender filters or as posted objects. Callbacks run inside postNotification, so a test can
// compare its locals or m_log right after the post. The center outlives each test, which is why
// registrations have to be taken back before the nodes and the captured locals are gone.
class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loop variable is a reference to the pointer, so the created nodes land in m_targets.
        // The retain holds them until TearDown releases them.
        for (Node*& n : m_targets) {
            n = Node::create();
            n->retain();
        }
    }
    // Observers are removed while the node is still held. Their lambdas capture locals of a
    // finished test by reference, so one left in the shared center would write to dead stack
    // memory at a later post.
    void TearDown() override {
        for (Node* n : m_targets) {
            m_center.removeAllObservers(n);
            n->release();
        }
        AutoreleasePool::sharedInstance().drain();
    }
    NotificationCenter& m_center = NotificationCenter::sharedInstance();
    Node* m_targets[3] = {};
    std::vector<std::string> m_log;
};

TEST_F(NotificationCenterTest, PostReachesObserversOfThatNameWithTheObject) {
    Ref* received = nullptr;
    m_center.addObserver(
        m_targets[0], [&](Ref* o) { received = o; }, "NOTIFY_ResponseMessage");
    m_center.addObserver(
        m_targets[1], [&](Ref*) { m_log.push_back("other"); }, "NOTIFY_EnterForeground");
    m_center.postNotification("NOTIFY_ResponseMessage", m_targets[2]);
    EXPECT_EQ(received, m_targets[2]);
    EXPECT_TRUE(m_log.empty());
    // After the first post received holds m_targets[2], so finding null now shows that the
    // observer ran again and got no object.
    m_center.postNotification("NOTIFY_ResponseMessage");
    EXPECT_EQ(received, nullptr);
}

TEST_F(NotificationCenterTest, SenderFilterLetsOnlyThatSendersPostsThrough) {
    int calls = 0;
    m_center.addObserver(
        m_targets[0], [&](Ref*) { ++calls; }, "N", m_targets[1]);
    // Neither a different sender nor a post without a sender matches the filter on m_targets[1].
    m_center.postNotification("N", m_targets[2]);
    m_center.postNotification("N");
    EXPECT_EQ(calls, 0);
    m_center.postNotification("N", m_targets[1]);
    EXPECT_EQ(calls, 1);
}

TEST_F(NotificationCenterTest, SecondObserverOfTheSameTargetAndNameIsIgnored) {
    int calls = 0;
    m_center.addObserver(
        m_targets[0], [&](Ref*) { ++calls; }, "N");
    m_center.addObserver(
        m_targets[0], [&](Ref*) { calls += 100; }, "N");
    // The first registration stays in force: replacing it would give 100, and keeping both would
    // give 101.
    m_center.postNotification("N");
    EXPECT_EQ(calls, 1);
}

TEST_F(NotificationCenterTest, ObserversRemovedOrAddedDuringAPostAreSafe) {
    m_center.addObserver(
        m_targets[0],
        [&](Ref*) {
            m_log.push_back("first");
            m_center.removeObserver(m_targets[1], "N");  // not yet called: must not be
            m_center.removeObserver(m_targets[0], "N");  // itself
            m_center.addObserver(
                m_targets[2], [&](Ref*) { m_log.push_back("late"); }, "N");
        },
        "N");
    m_center.addObserver(
        m_targets[1], [&](Ref*) { m_log.push_back("second"); }, "N");
    m_center.postNotification("N");
    EXPECT_EQ(m_log, (std::vector<std::string>{"first"}));
    // Only the observer of m_targets[2] is left now. It was added during the first post and
    // skipped by it, so this post appends "late" alone.
    m_center.postNotification("N");
    EXPECT_EQ(m_log, (std::vector<std::string>{"first", "late"}));
}

TEST_F(NotificationCenterTest, RemoveAllObserversOfATarget) {
    int calls = 0;
    m_center.addObserver(
        m_targets[0], [&](Ref*) { ++calls; }, "A");
    m_center.addObserver(
        m_targets[0], [&](Ref*) { ++calls; }, "B");
    m_center.addObserver(
        m_targets[1], [&](Ref*) { calls += 10; }, "A");
    // The return value counts the removed registrations, here "A" and "B". The posts that follow
    // reach only m_targets[1] under "A", which adds 10.
    EXPECT_EQ(m_center.removeAllObservers(m_targets[0]), 2);
    m_center.postNotification("A");
    m_center.postNotification("B");
    EXPECT_EQ(calls, 10);
    EXPECT_FALSE(m_center.hasObserver(m_targets[0], "A"));
}

TEST_F(NotificationCenterTest, SelectorFormCallsTheMemberWithTheObject) {
    struct Page : Node {
        Ref* seen = nullptr;
        void onEnterForeground(Ref* sender) { seen = sender; }
    };
    Page page;
    page.retain();  // stack object: keep the count above zero for the test's lifetime
    m_center.addObserver(&page, &Page::onEnterForeground, "NOTIFY_EnterForeground");
    m_center.postNotification("NOTIFY_EnterForeground", m_targets[0]);
    EXPECT_EQ(page.seen, m_targets[0]);
    // TearDown knows only m_targets, and page is destroyed when this body ends, so its observer
    // has to go here.
    m_center.removeAllObservers(&page);
}

}  // namespace
}  // namespace engine::test
