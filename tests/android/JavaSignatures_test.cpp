/** @file JavaSignatures_test.cpp Every method name and signature the native code uses matches a
 * static method of the compiled Java classes, as javap reports them. */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "KORVA/platform/android/KORVA_BridgeANDROID.h"
#include "KORVA/platform/android/KORVA_UserDefaultANDROID.h"
#include "platform/android/JavaCallLayer.h"

namespace {
// Class names are kept in the slash form that JNI uses; javapMethods turns them into the dotted
// form for its command.
constexpr const char* kCallLayerProbe = "moonfable/testsupport/CallLayerProbe";
constexpr const char* kUtilActivity = "vez/quenvale/utils/UtilActivity";

/// One method as javap -s prints it: its declaration line and its descriptor.
struct Declared {
    // The whole line is kept because the modifiers are looked up in it later, " static " by
    // findStatic and " native " by the callback test.
    std::string declaration;
    std::string descriptor;
};

/// name + descriptor -> declaration, for every method of the class on the given class path.
std::multimap<std::string, Declared> javapMethods(const std::string& classPath, std::string className) {
    for (char& c : className) c = c == '/' ? '.' : c;
    // The -p option includes private methods and -s prints descriptors. Error text is merged into
    // the output, where it does no harm: without a "descriptor: " line nothing is inserted, so an
    // unknown class gives an empty map, as does a pipe that fails to open.
    const std::string command =
        std::string(MOONFABLE_JAVAP) + " -s -p -cp " + classPath + " " + className + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
        ::pclose(pipe);
    }
    std::multimap<std::string, Declared> methods;
    std::istringstream lines(output);
    std::string line;
    std::string declaration;
    while (std::getline(lines, line)) {
        // javap prints a member's declaration and then its descriptor on the following line, so
        // the last line without a descriptor is remembered until its descriptor arrives.
        const size_t descriptorAt = line.find("descriptor: ");
        if (descriptorAt == std::string::npos) {
            declaration = line;
            continue;
        }
        const size_t open = declaration.find('(');
        if (open == std::string::npos) continue;  // a field
        // Searching backwards from the parenthesis ignores spaces between parameters. In "  public
        // static int m(int);" the parenthesis is at 21 and the space before the name at 19, so the
        // name starts at 20 and is one character long.
        const size_t nameStart = declaration.rfind(' ', open) + 1;
        methods.insert({declaration.substr(nameStart, open - nameStart),
                        {declaration, line.substr(descriptorAt + std::string("descriptor: ").size())}});
    }
    return methods;
}

/// The declaration of the static method `name` with exactly `descriptor`, or "" when none.
std::string findStatic(const std::multimap<std::string, Declared>& methods, const std::string& name,
                       const std::string& descriptor) {
    // Overloads share a name in the multimap, so the whole range is searched for the one with the
    // right descriptor.
    const auto range = methods.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.descriptor == descriptor &&
            it->second.declaration.find(" static ") != std::string::npos) {
            return it->second.declaration;
        }
    }
    // Callers rely on the empty string as failure: it equals "" in one test, and a search for "
    // native " in it finds nothing in the other.
    return "";
}

TEST(JavaSignatures, EveryMethodTheAndroidVariantsCallIsAStaticMethodOfTheStandIns) {
    // This is a copy, because the settings methods are appended to the bridge's list.
    std::vector<JavaMethod> used = KORVA_BridgeANDROID::javaMethods();
    const std::vector<JavaMethod>& settings = KORVA_UserDefaultANDROID::javaMethods();
    used.insert(used.end(), settings.begin(), settings.end());
    std::map<std::string, std::multimap<std::string, Declared>> classes;
    for (const JavaMethod& method : used) {
        // javap runs as a separate process, so its result is kept per class. An empty result is
        // kept too, which reports an absent class once, though its methods still fail one by one
        // below.
        if (classes.count(method.className) == 0) {
            classes[method.className] =
                javapMethods(MOONFABLE_JAVA_STANDINS_DIR ":" MOONFABLE_JAVA_SUPPORT_DIR, method.className);
            EXPECT_FALSE(classes[method.className].empty()) << "javap found no " << method.className;
        }
        EXPECT_NE(findStatic(classes[method.className], method.name, method.signature), "")
            << method.className << "." << method.name << method.signature;
    }
}

TEST(JavaSignatures, EverySignatureOfTheCallLayerHasAStaticProbeMethod) {
    const auto probe = javapMethods(MOONFABLE_JAVA_SUPPORT_DIR, kCallLayerProbe);
    // Stopping here gives one clear failure instead of one for each signature when the probe class
    // cannot be read.
    ASSERT_FALSE(probe.empty());
    for (const std::string& signature : JavaCallLayer::signatures()) {
        bool found = false;
        for (const auto& [name, declared] : probe) found = found || declared.descriptor == signature;
        EXPECT_TRUE(found) << signature;
    }
}

TEST(JavaSignatures, ExportedCallbacksMatchTheNativeMethodsOfUtilActivity) {
    // The C functions take (JNIEnv*, jclass, jint, jint[, jstring | jobjectArray]).
    const auto methods = javapMethods(MOONFABLE_JAVA_STANDINS_DIR, kUtilActivity);
    const std::vector<std::pair<const char*, const char*>> natives = {
        {"nativeSetResponse", "(II)V"},
        {"nativeSetResponseOnDemand", "(IILjava/lang/String;)V"},
        {"nativeSetResponseRequestFbFriends", "(II[Ljava/lang/String;)V"},
    };
    for (const auto& [name, descriptor] : natives) {
        const std::string declaration = findStatic(methods, name, descriptor);
        // One check covers two faults: a method that was not found gives an empty declaration, and
        // one that is not native lacks the word.
        EXPECT_NE(declaration.find(" native "), std::string::npos)
            << name << descriptor << ": " << declaration;
    }
}

}  // namespace
