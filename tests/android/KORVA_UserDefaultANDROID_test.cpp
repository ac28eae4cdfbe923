/** @file KORVA_UserDefaultANDROID_test.cpp Scrambled values go to the Java side's static methods and
 * come back unchanged; app-group strings go through the bridge and into the plain store. */
#include "KORVA/platform/android/KORVA_UserDefaultANDROID.h"

#include <functional>
#include <string>
#include <vector>

#include "tests/android/StandInsTest.h"

using namespace android_test;

namespace {

// Turns a bool answer into a word, so that a step of any return type can be compared through the
// one string field of SettingStep.
std::string text(bool value) {
    return value ? "true" : "false";
}

// One call and its two expectations: what the C++ caller gets back, and what the Java side logs as
// "method|arg|arg". Steps that only write return an empty string, so their answer is "".
struct SettingStep {
    const char* name;
    std::function<std::string(KORVA_UserDefault*)> call;
    std::string answer;
    std::string recorded;
};

/// Run in order: the stand-in keeps what is set, so later reads see earlier writes.
const std::vector<SettingStep>& settingSteps() {
    using U = KORVA_UserDefault;
    // The order is part of the test. UDEF_CAMPAIGN_ID goes through unset, set, read and removed,
    // and a step moved across a write changes the expected answer. The one-argument reads also
    // show which default reaches Java: an empty string, 0 or false.
    static const std::vector<SettingStep> steps = {
        {"string unset, caller's default",
         [](U* u) { return u->getEncryptedStringForKey("UDEF_CAMPAIGN_ID", "none"); }, "none",
         "getEncryptedStringForKey|UDEF_CAMPAIGN_ID|none"},
        {"string set",
         [](U* u) {
             u->setEncryptedStringForKey("UDEF_CAMPAIGN_ID", "spring sale");
             return std::string();
         },
         "", "setEncryptedStringForKey|UDEF_CAMPAIGN_ID|spring sale"},
        {"string read, one argument", [](U* u) { return u->getEncryptedStringForKey("UDEF_CAMPAIGN_ID"); },
         "spring sale", "getEncryptedStringForKey|UDEF_CAMPAIGN_ID|"},
        {"integer unset, one argument",
         [](U* u) { return std::to_string(u->getEncryptedIntegerForKey("UDEF_RESET_AMPLITUDE_ID")); }, "0",
         "getEncryptedIntegerForKey|UDEF_RESET_AMPLITUDE_ID|0"},
        {"integer unset, caller's default",
         [](U* u) { return std::to_string(u->getEncryptedIntegerForKey("UDEF_RESET_AMPLITUDE_ID", -1)); },
         "-1", "getEncryptedIntegerForKey|UDEF_RESET_AMPLITUDE_ID|-1"},
        {"integer set",
         [](U* u) {
             // The same read with default -1 answers "-1" before this write and "42" after it. Its
             // recorded line stays the same, because the default is handed to Java whether or not
             // a value exists.
             u->setEncryptedIntegerForKey("UDEF_RESET_AMPLITUDE_ID", 42);
             return std::string();
         },
         "", "setEncryptedIntegerForKey|UDEF_RESET_AMPLITUDE_ID|42"},
        {"integer read",
         [](U* u) { return std::to_string(u->getEncryptedIntegerForKey("UDEF_RESET_AMPLITUDE_ID", -1)); },
         "42", "getEncryptedIntegerForKey|UDEF_RESET_AMPLITUDE_ID|-1"},
        {"bool unset, one argument", [](U* u) { return text(u->getEncryptedBoolForKey("flag")); }, "false",
         "getEncryptedBoolForKey|flag|false"},
        {"bool unset, caller's default", [](U* u) { return text(u->getEncryptedBoolForKey("flag", true)); },
         "true", "getEncryptedBoolForKey|flag|true"},
        {"bool set",
         [](U* u) {
             // The read that follows passes false as its default, so an answer of "true" can only
             // come from this write.
             u->setEncryptedBoolForKey("flag", true);
             return std::string();
         },
         "", "setEncryptedBoolForKey|flag|true"},
        {"bool read", [](U* u) { return text(u->getEncryptedBoolForKey("flag", false)); }, "true",
         "getEncryptedBoolForKey|flag|false"},
        {"remove",
         [](U* u) {
             // After this the key counts as unset: the next read gets its own default "gone", not
             // "spring sale" and not an empty string.
             u->removeEncryptedKey("UDEF_CAMPAIGN_ID");
             return std::string();
         },
         "", "removeEncryptedKey|UDEF_CAMPAIGN_ID"},
        {"string removed", [](U* u) { return u->getEncryptedStringForKey("UDEF_CAMPAIGN_ID", "gone"); },
         "gone", "getEncryptedStringForKey|UDEF_CAMPAIGN_ID|gone"},
    };
    return steps;
}

class UserDefaultAndroidTest : public StandInsTest {
protected:
    static KORVA_UserDefault* settings() { return KORVA_UserDefault::sharedUserDefault(); }
};

TEST_F(UserDefaultAndroidTest, SharedInstanceIsTheAndroidVariant) {
    // The cast gives nullptr for an object of another type, so this checks what the shared
    // accessor really built, not just its declared return type.
    EXPECT_NE(dynamic_cast<KORVA_UserDefaultANDROID*>(settings()), nullptr);
}

TEST_F(UserDefaultAndroidTest, ScrambledOperationsCallTheJavaSideAndReturnItsAnswers) {
    for (const SettingStep& step : settingSteps()) {
        SCOPED_TRACE(step.name);
        // An empty log before each step makes a count of 1 mean one Java call for this step, and
        // keeps the previous step's entry from passing as this one's.
        resetCallLog(m_env);
        EXPECT_EQ(step.call(settings()), step.answer);
        EXPECT_EQ(lastCall(m_env), step.recorded);
        EXPECT_EQ(callCount(m_env), 1);
    }
}

TEST_F(UserDefaultAndroidTest, ScrambledValuesStayOutOfThePlainStore) {
    settings()->setEncryptedStringForKey("UDEF_USER_ID_AMPLITUDE", "user-7");
    // Without the flush the disk check below would pass even for a value that sat in the plain
    // store and had merely not been saved yet.
    settings()->flush();
    EXPECT_FALSE(store().hasKey("UDEF_USER_ID_AMPLITUDE"));
    EXPECT_FALSE(onDisk().hasKey("UDEF_USER_ID_AMPLITUDE"));
}

TEST_F(UserDefaultAndroidTest, AppGroupStringGoesToTheBridgeAndTheFlushedPlainStore) {
    settings()->setAppGroupStringForKey("group.shared", "from this app");
    EXPECT_EQ(lastCall(m_env), "SetAppGroupPref|group.shared|from this app");
    // The test itself never flushes. onDisk() reads the file afresh, so the string is there only
    // if setAppGroupStringForKey flushed the store.
    EXPECT_EQ(onDisk().getStringForKey("group.shared"), "from this app");
}

TEST_F(UserDefaultAndroidTest, AppGroupStringIsAlwaysReadFromTheBridge) {
    settings()->setAppGroupStringForKey("group.shared", "shared");
    // Makes the two copies differ, so that the answer "shared" can only have come through the
    // bridge and not from the plain store.
    store().setStringForKey("group.shared", "changed locally");
    EXPECT_EQ(settings()->getAppGroupStringForKey("group.shared", "dflt"), "shared");
    EXPECT_EQ(lastCall(m_env), "GetAppGroupPref|group.shared|dflt");
    EXPECT_EQ(settings()->getAppGroupStringForKey("group.other", "dflt"), "dflt");
}

}  // namespace
