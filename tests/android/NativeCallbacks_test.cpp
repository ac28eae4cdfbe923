/** @file NativeCallbacks_test.cpp The Java side calls the exported callbacks and the game sees the
 * notifications, selector calls and settings writes of each answer. */
#include <string>
#include <vector>

#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/platform/KORVA_NotifyResponse.h"
#include "KORVA/platform/KORVA_String.h"
#include "engine/event/NotificationCenter.h"
#include "tests/android/StandInsTest.h"

using namespace android_test;

namespace {
// Class name in the slash form that JNI lookups take.
constexpr const char* kUtilActivity = "vez/quenvale/utils/UtilActivity";

// A notification flattened to plain values when it arrives, so whole sequences can be compared
// after the posted objects are gone.
struct Posted {
    std::string name;
    int response;
    std::string text;  ///< the object's text when it is a KORVA_String
    bool operator==(const Posted& other) const {
        return name == other.name && response == other.response && text == other.text;
    }
};
// GoogleTest finds this operator through the type's namespace and uses it to print readable values
// when a comparison of Posted lists fails.
std::ostream& operator<<(std::ostream& out, const Posted& posted) {
    return out << posted.name << " " << posted.response << " \"" << posted.text << "\"";
}

/// Hears every notification the bridge posts and counts selector calls.
class Listener final : public engine::Ref {
public:
    // The callback receives only the posted object, not the notification's name, so each of the
    // three observers captures the name it was registered for.
    Listener() {
        for (const char* name : {notification_names::kFacebook, notification_names::kResponseMessage,
                                 notification_names::kOnDemandResources}) {
            engine::NotificationCenter::sharedInstance().addObserver(
                this, [this, name](engine::Ref* object) { record(name, object); }, name);
        }
    }
    // The observers hold a pointer to this listener, while the notification centre outlives the
    // test. Left registered, they would be called on a destroyed object by a later test's
    // notification.
    ~Listener() override { engine::NotificationCenter::sharedInstance().removeAllObservers(this); }
    void onSelector(engine::Ref* sender) {
        ++selectorCalls;
        nullSenders += sender == nullptr ? 1 : 0;
    }
    std::vector<Posted> posted;
    int selectorCalls = 0;
    int nullSenders = 0;

private:
    // An object that is not a KORVA_NotifyResponse is recorded with response -2, which no case
    // expects, so it shows up as a failed comparison. The text stays empty when there is no inner
    // object or it is not a KORVA_String.
    void record(const char* name, engine::Ref* object) {
        auto* response = dynamic_cast<KORVA_NotifyResponse*>(object);
        auto* text = response != nullptr ? dynamic_cast<KORVA_String*>(response->getObject()) : nullptr;
        posted.push_back(
            {name, response != nullptr ? response->getResponse() : -2, text ? text->getString() : ""});
    }
};

class NativeCallbacksTest : public StandInsTest {
protected:
    // The bridge is shared by all tests, whereas m_listener dies with the fixture. Clearing the
    // four selectors here also covers a test that stopped early, before it could reset its own.
    void TearDown() override {
        KORVA_Bridge* bridge = KORVA_Bridge::sharedBridge();
        bridge->setSelectorVideoInterrupted(nullptr, nullptr);
        bridge->setSelectorVideoTouched(nullptr, nullptr);
        bridge->setSelectorImageOnMainViewClicked(nullptr, nullptr);
        bridge->setSelectorOnOrientationChanged(nullptr, nullptr);
        StandInsTest::TearDown();
    }
    // The arguments must follow the signature in order and in the union member used: "(II)V" reads
    // two ints, so both values go into the i member.
    void reportResponse(int type, int code) {
        jvalue args[2];
        args[0].i = type;
        args[1].i = code;
        callJava(m_env, kUtilActivity, "reportResponse", "(II)V", args);
    }
    // A null text is passed on as a Java null, which is a case of its own in the tests. The string
    // is a local reference and no Java frame returns here to free it, so it is deleted by hand.
    void reportOnDemand(int type, int status, const char* text) {
        jvalue args[3];
        args[0].i = type;
        args[1].i = status;
        args[2].l = text != nullptr ? javaString(m_env, text) : nullptr;
        callJava(m_env, kUtilActivity, "reportOnDemand", "(IILjava/lang/String;)V", args);
        if (args[2].l != nullptr) m_env->DeleteLocalRef(args[2].l);
    }
    // An empty list gives a Java array of length zero, not null. Each name's local reference can
    // go as soon as the array holds the string, which keeps the number of live references small
    // however long the list is.
    void reportFriends(int type, int code, const std::vector<const char*>& friends) {
        const jclass stringClass = m_env->FindClass("java/lang/String");
        const jobjectArray list =
            m_env->NewObjectArray(static_cast<jsize>(friends.size()), stringClass, nullptr);
        for (size_t i = 0; i < friends.size(); ++i) {
            const jstring name = javaString(m_env, friends[i]);
            m_env->SetObjectArrayElement(list, static_cast<jsize>(i), name);
            m_env->DeleteLocalRef(name);
        }
        jvalue args[3];
        args[0].i = type;
        args[1].i = code;
        args[2].l = list;
        callJava(m_env, kUtilActivity, "reportFriends", "(II[Ljava/lang/String;)V", args);
        m_env->DeleteLocalRef(list);
        m_env->DeleteLocalRef(stringClass);
    }

    // Built anew with each fixture, so every test starts with no recorded notifications and both
    // counters at zero.
    Listener m_listener;
};

struct ResponseCase {
    int type;
    int code;
    std::vector<Posted> posted;
};

TEST_F(NativeCallbacksTest, ResponsesPostTheirNotifications) {
    const char* facebook = notification_names::kFacebook;
    const char* message = notification_names::kResponseMessage;
    // Type and code have to match as a pair: 6/600 posts 4000, but 9/600 posts nothing. Matched
    // codes keep their offset, as in 303 to 3003 and 602 to 4002. 3/305 posts nothing through this
    // callback; the friends callback is the one that answers it with 3005.
    const std::vector<ResponseCase> cases = {
        {3, 300, {{facebook, 3000, ""}}},
        {3, 303, {{facebook, 3003, ""}}},
        {3, 304, {{facebook, 3004, ""}}},
        {6, 600, {{message, 4000, ""}}},
        {6, 601, {{message, 4001, ""}}},
        {6, 602, {{message, 4002, ""}}},
        {6, 603, {{message, 4003, ""}}},
        {6, 604, {}},
        {3, 305, {}},
        {9, 600, {}},
        {7, 0, {}},
        {5, 500, {}},
        {8, 701, {}},  // no selector set: nothing happens
    };
    for (const ResponseCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.code));
        // Each case is compared with the full list heard, so what the previous case posted has to
        // be dropped first.
        m_listener.posted.clear();
        reportResponse(c.type, c.code);
        EXPECT_EQ(m_listener.posted, c.posted);
    }
}

TEST_F(NativeCallbacksTest, LogOutClearsTheSocialKeysAndFlushes) {
    store().setStringForKey("FILLUSER_ID", "fb-1");
    store().setStringForKey("FILLUSER_NAME", "Someone");
    store().setStringForKey("NICKNAME", "some");
    // Puts the old values on disk first, so the empty strings read back below must have been
    // written and flushed by the log-out answer.
    store().flush();
    reportResponse(3, 301);
    const engine::KeyValueStore saved = onDisk();
    for (const char* key : {"FILLUSER_ID", "FILLUSER_NAME", "NICKNAME"}) {
        // The keys are emptied, not removed. The default "unset" tells the two apart: a missing
        // key would answer "unset", an emptied one answers "".
        EXPECT_TRUE(saved.hasKey(key)) << key;
        EXPECT_EQ(saved.getStringForKey(key, "unset"), "") << key;
    }
    EXPECT_EQ(m_listener.posted, (std::vector<Posted>{{notification_names::kFacebook, 3001, ""}}));
}

TEST_F(NativeCallbacksTest, UserAnswerStoresTheSocialUserFromTheJavaSide) {
    reportResponse(3, 302);
    const engine::KeyValueStore saved = onDisk();
    EXPECT_EQ(saved.getStringForKey("FILLUSER_ID"), "fb-1001");
    // The bytes c3 b6 are the UTF-8 form of one accented letter, so this also checks that text
    // outside ASCII survives the way from Java to the settings file.
    EXPECT_EQ(saved.getStringForKey("FILLUSER_NAME"), "Ada L\xc3\xb6we");
    EXPECT_EQ(lastCall(m_env), "getFacebookName");
    EXPECT_EQ(m_listener.posted, (std::vector<Posted>{{notification_names::kFacebook, 3002, ""}}));
}

TEST_F(NativeCallbacksTest, SelectorAnswersCallTheirSelectorWithANullSender) {
    using Setter = void (KORVA_Bridge::*)(engine::Ref*, KORVA_Bridge::SEL_Sender);
    struct SelectorCase {
        Setter setter;
        int type;
        int code;
    };
    const std::vector<SelectorCase> cases = {
        {&KORVA_Bridge::setSelectorVideoInterrupted, 5, 500},
        {&KORVA_Bridge::setSelectorVideoTouched, 5, 501},
        {&KORVA_Bridge::setSelectorImageOnMainViewClicked, 8, 700},
        {&KORVA_Bridge::setSelectorOnOrientationChanged, 8, 701},
    };
    KORVA_Bridge* bridge = KORVA_Bridge::sharedBridge();
    for (const SelectorCase& c : cases) {
        SCOPED_TRACE(c.code);
        m_listener.selectorCalls = 0;
        (bridge->*c.setter)(&m_listener, KORVA_Bridge::selector(&Listener::onSelector));
        // All four answers are sent while just one selector is set. A count of 1 therefore proves
        // both that its own code calls it and that the other three do not.
        for (const SelectorCase& other : cases) reportResponse(other.type, other.code);
        (bridge->*c.setter)(nullptr, nullptr);
        EXPECT_EQ(m_listener.selectorCalls, 1);  // only its own answer calls it
    }
    // Unlike selectorCalls, this counter is not reset in the loop, so it adds up to one null
    // sender for each of the four cases.
    EXPECT_EQ(m_listener.nullSenders, 4);
    EXPECT_TRUE(m_listener.posted.empty());
}

TEST_F(NativeCallbacksTest, OnDemandAnswersPostReadyFailedOrLowSpace) {
    const char* onDemand = notification_names::kOnDemandResources;
    struct OnDemandCase {
        int type;
        int status;
        const char* text;
        std::vector<Posted> posted;
    };
    // Only status 0 carries the text along. With status 1 the text merely picks the response, by
    // exact match: "low_space" gives 5002, while the same word with a trailing space, another word
    // or null gives 5001. Status 2 and type 6 post nothing.
    const std::vector<OnDemandCase> cases = {
        {7, 0, "pack_\xc3\xa9t\xc3\xa9", {{onDemand, 5000, "pack_\xc3\xa9t\xc3\xa9"}}},
        {7, 1, "low_space", {{onDemand, 5002, ""}}},
        {7, 1, "low_space ", {{onDemand, 5001, ""}}},
        {7, 1, "network", {{onDemand, 5001, ""}}},
        {7, 1, nullptr, {{onDemand, 5001, ""}}},
        {7, 2, "pack", {}},
        {6, 0, "pack", {}},
    };
    for (const OnDemandCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + (c.text ? c.text : "null"));
        m_listener.posted.clear();
        reportOnDemand(c.type, c.status, c.text);
        EXPECT_EQ(m_listener.posted, c.posted);
    }
}

TEST_F(NativeCallbacksTest, FriendsAnswerPostsFriendsReceived) {
    reportFriends(3, 305, {"Ada", "Grace"});
    // An empty list is still an answer and posts 3005 like a full one. The expected text is empty
    // both times, so the names are not in the notification's text.
    reportFriends(3, 305, {});
    EXPECT_EQ(m_listener.posted, (std::vector<Posted>{{notification_names::kFacebook, 3005, ""},
                                                      {notification_names::kFacebook, 3005, ""}}));
}

}  // namespace
