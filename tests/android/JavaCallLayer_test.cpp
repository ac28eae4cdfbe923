/** @file JavaCallLayer_test.cpp Each call-layer function reaches a real static Java method with its
 * arguments and brings its answer back. */
#include "platform/android/JavaCallLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/android/TestJvm.h"

using namespace android_test;

namespace {
// JNI class lookup takes names with slashes, not the dotted form of Java source.
constexpr const char* kProbe = "moonfable/testsupport/CallLayerProbe";

// Turns a bool into text so that answers of different types fit the one string column of
// LayerCase.
std::string text(bool value) {
    return value ? "true" : "false";
}

// One row for each Java signature. The call runs one overload and returns its answer as text,
// answer is the text expected, and recorded is the log line the Java probe should leave: the
// method name and its arguments joined by '|'.
struct LayerCase {
    const char* signature;
    std::function<std::string()> call;
    std::string answer;
    std::string recorded;
};

const std::vector<LayerCase>& layerCases() {
    using L = JavaCallLayer;
    // The table is built on first use and shared by two tests. Many expected answers depend on the
    // arguments, so a lost or changed argument shows up: "abcd" gives its length 4, 21 gives 42,
    // and "a" with "b" gives "a+b". Floats go through std::to_string, which prints six decimals,
    // hence "2.500000". An empty string argument still leaves its separator in the log, as in
    // "boolString|".
    static const std::vector<LayerCase> cases = {
        {"()I", [] { return std::to_string(L::jniCommonIntCall("intNoArgs", kProbe)); }, "11", "intNoArgs"},
        {"(Ljava/lang/String;)I",
         [] { return std::to_string(L::jniCommonIntCall("intString", kProbe, "abcd")); }, "4",
         "intString|abcd"},
        {"(Ljava/lang/String;Z)I",
         [] { return std::to_string(L::jniCommonIntCall("intStringBool", kProbe, "x", false)); }, "2",
         "intStringBool|x|false"},
        {"(Ljava/lang/String;I)I",
         [] { return std::to_string(L::jniCommonIntCall("intStringInt", kProbe, "x", 21)); }, "42",
         "intStringInt|x|21"},
        {"()V",
         [] {
             // A void call has no answer to compare, so the lambda returns an empty string and the
             // recorded line alone proves that the call arrived.
             L::jniCommonVoidCall("voidNoArgs", kProbe);
             return std::string();
         },
         "", "voidNoArgs"},
        {"(I)V",
         [] {
             L::jniCommonVoidCall("voidInt", kProbe, -7);
             return std::string();
         },
         "", "voidInt|-7"},
        {"(F)V",
         [] {
             // 0.25 is exact in binary, so Java prints it back as the same digits with no rounding
             // tail.
             L::jniCommonVoidCall("voidFloat", kProbe, 0.25f);
             return std::string();
         },
         "", "voidFloat|0.25"},
        {"(Ljava/lang/String;)V",
         [] {
             // The two escaped bytes are the UTF-8 form of one accented letter. The row checks
             // that text beyond ASCII reaches Java intact.
             L::jniCommonVoidCall("voidString", kProbe, "h\xc3\xa9llo");
             return std::string();
         },
         "", "voidString|h\xc3\xa9llo"},
        {"(Ljava/lang/String;Z)V",
         [] {
             L::jniCommonVoidCall("voidStringBool", kProbe, "k", true);
             return std::string();
         },
         "", "voidStringBool|k|true"},
        {"(Ljava/lang/String;I)V",
         [] {
             L::jniCommonVoidCall("voidStringInt", kProbe, "k", 5);
             return std::string();
         },
         "", "voidStringInt|k|5"},
        {"(Ljava/lang/String;J)V",
         [] {
             // 2 to the power 40 is 1099511627776, too large for 32 bits; cut down to an int it
             // would arrive as 0. The cast must come before the shift, because shifting a plain
             // int by 40 is undefined.
             L::jniCommonVoidCall("voidStringLong", kProbe, "k", static_cast<jlong>(1) << 40);
             return std::string();
         },
         "", "voidStringLong|k|1099511627776"},
        {"(Ljava/lang/String;Ljava/lang/String;)V",
         [] {
             L::jniCommonVoidCall("voidStringString", kProbe, "a", "b");
             return std::string();
         },
         "", "voidStringString|a|b"},
        {"(Ljava/lang/Object;)V",
         [] {
             // The log shows the elements joined by commas and then their count, so a dropped or
             // an extra element would both be noticed.
             L::jniCommonVoidCall("voidObject", kProbe, std::vector<std::string>{"x", "y", "z"});
             return std::string();
         },
         "", "voidObject|x,y,z|3"},
        {"()F", [] { return std::to_string(L::jniCommonFloatCall("floatNoArgs", kProbe)); }, "2.500000",
         "floatNoArgs"},
        {"()Z", [] { return text(L::jniCommonBoolCall("boolNoArgs", kProbe)); }, "true", "boolNoArgs"},
        {"(Z)Z", [] { return text(L::jniCommonBoolCall("boolBool", kProbe, false)); }, "true",
         "boolBool|false"},
        {"(I)Z", [] { return text(L::jniCommonBoolCall("boolInt", kProbe, 3)); }, "true", "boolInt|3"},
        {"(IZ)Z", [] { return text(L::jniCommonBoolCall("boolIntBool", kProbe, 3, false)); }, "false",
         "boolIntBool|3|false"},
        {"(Ljava/lang/String;)Z", [] { return text(L::jniCommonBoolCall("boolString", kProbe, "")); }, "true",
         "boolString|"},
        {"(Ljava/lang/String;Z)Z",
         [] { return text(L::jniCommonBoolCall("boolStringBool", kProbe, "k", true)); }, "true",
         "boolStringBool|k|true"},
        {"()Ljava/lang/String;", [] { return L::jniCommonStringCall("stringNoArgs", kProbe); },
         "probe \xc3\xa9t\xc3\xa9", "stringNoArgs"},
        {"(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
         [] { return L::jniCommonStringCall("stringStringString", kProbe, "a", "b"); }, "a+b",
         "stringStringString|a|b"},
    };
    return cases;
}

class JavaCallLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env = startJvm(JavaSide::StandIns);
        ASSERT_NE(m_env, nullptr);
        resetCallLog(m_env);
    }
    JNIEnv* m_env = nullptr;
};

TEST_F(JavaCallLayerTest, EachSignatureCallsItsMethodWithItsArgumentsAndReturnsTheAnswer) {
    for (const LayerCase& c : layerCases()) {
        SCOPED_TRACE(c.signature);
        // Without a reset for each row the count below would grow from row to row, and a call that
        // never arrived could be judged by the previous row's log line.
        resetCallLog(m_env);
        EXPECT_EQ(c.call(), c.answer);
        EXPECT_EQ(lastCall(m_env), c.recorded);
        EXPECT_EQ(callCount(m_env), 1);
    }
}

TEST_F(JavaCallLayerTest, EverySignatureOfTheLayerIsExercised) {
    std::set<std::string> exercised;
    // This reads the signature column, not what the lambdas really call, so a row's text and its
    // call must be kept in step by hand.
    for (const LayerCase& c : layerCases()) exercised.insert(c.signature);
    for (const std::string& signature : JavaCallLayer::signatures()) {
        EXPECT_EQ(exercised.count(signature), 1u) << signature;
    }
    // The loop shows that the table covers the layer's list. Equal sizes then catch the reverse
    // case, a row whose signature the layer does not list.
    EXPECT_EQ(exercised.size(), JavaCallLayer::signatures().size());
}

TEST_F(JavaCallLayerTest, NullJavaStringReadsAsEmpty) {
    EXPECT_EQ(JavaCallLayer::jniCommonStringCall("stringNull", kProbe), "");
    // The log entry proves that the method ran, so the empty answer came from its null result and
    // not from a failed lookup.
    EXPECT_EQ(lastCall(m_env), "stringNull");
}

TEST_F(JavaCallLayerTest, ThrowingMethodAnswersTheFallbackAndLeavesNoErrorPending) {
    EXPECT_EQ(JavaCallLayer::jniCommonIntCall("intThrows", kProbe), 0);
    // The layer has to clear the Java exception itself. One left pending would spoil the following
    // call, which is expected to give its normal 11.
    EXPECT_FALSE(m_env->ExceptionCheck());
    EXPECT_EQ(JavaCallLayer::jniCommonIntCall("intNoArgs", kProbe), 11);  // the next call still works
}

TEST_F(JavaCallLayerTest, WrongSignatureOrNameAnswersTheFallbackWithoutCalling) {
    // A method is found by name and signature together. Calling without arguments looks for ()I,
    // which this name does not have.
    EXPECT_EQ(JavaCallLayer::jniCommonIntCall("intString", kProbe), 0);  // exists only as (String)I
    EXPECT_EQ(JavaCallLayer::jniCommonStringCall("noSuchMethod", kProbe), "");
    EXPECT_FALSE(JavaCallLayer::jniCommonBoolCall("boolNoArgs", "moonfable/testsupport/NoSuchClass"));
    EXPECT_EQ(callCount(m_env), 0);
    // A failed class or method lookup raises a Java error of its own, which must be cleared even
    // though no method ran.
    EXPECT_FALSE(m_env->ExceptionCheck());
}

}  // namespace
