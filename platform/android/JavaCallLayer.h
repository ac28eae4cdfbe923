/** @file JavaCallLayer.h Calls of static methods of the Android-side Java classes, one function per
 * result type and argument list.
 *
 * Each function takes the method name and the class name (package path with slashes) first, then the
 * arguments. When there is no Java VM, the thread cannot be attached, or the class or method is
 * missing (or the method throws), nothing is called and the function answers 0, false, 0.0f or the
 * empty string. C strings go to Java as new strings; a Java string comes back as UTF-8. Any thread:
 * a thread unknown to the VM is attached on first use.
 */
#pragma once

#include <jni.h>

#include <string>
#include <vector>

class JavaCallLayer final {
public:
    // Integer results
    static int jniCommonIntCall(const char* method, const char* className);  ///< "()I"
    /// "(Ljava/lang/String;)I"
    static int jniCommonIntCall(const char* method, const char* className, const char* text);
    /// "(Ljava/lang/String;Z)I"
    static int jniCommonIntCall(const char* method, const char* className, const char* text, bool flag);
    /// "(Ljava/lang/String;I)I"
    static int jniCommonIntCall(const char* method, const char* className, const char* text, int number);

    // No result
    static void jniCommonVoidCall(const char* method, const char* className);                ///< "()V"
    static void jniCommonVoidCall(const char* method, const char* className, int number);    ///< "(I)V"
    static void jniCommonVoidCall(const char* method, const char* className, float number);  ///< "(F)V"
    /// "(Ljava/lang/String;)V"
    static void jniCommonVoidCall(const char* method, const char* className, const char* text);
    /// "(Ljava/lang/String;Z)V"
    static void jniCommonVoidCall(const char* method, const char* className, const char* text, bool flag);
    /// "(Ljava/lang/String;I)V"
    static void jniCommonVoidCall(const char* method, const char* className, const char* text, int number);
    /// "(Ljava/lang/String;J)V"
    static void jniCommonVoidCall(const char* method, const char* className, const char* text, jlong number);
    /// "(Ljava/lang/String;Ljava/lang/String;)V"
    static void jniCommonVoidCall(const char* method, const char* className, const char* text,
                                  const char* other);
    /// "(Ljava/lang/Object;)V": the texts arrive as one java/util/ArrayList of strings.
    static void jniCommonVoidCall(const char* method, const char* className,
                                  const std::vector<std::string>& texts);

    // Float results
    static float jniCommonFloatCall(const char* method, const char* className);  ///< "()F"

    // Boolean results
    static bool jniCommonBoolCall(const char* method, const char* className);              ///< "()Z"
    static bool jniCommonBoolCall(const char* method, const char* className, bool flag);   ///< "(Z)Z"
    static bool jniCommonBoolCall(const char* method, const char* className, int number);  ///< "(I)Z"
    /// "(IZ)Z"
    static bool jniCommonBoolCall(const char* method, const char* className, int number, bool flag);
    /// "(Ljava/lang/String;)Z"
    static bool jniCommonBoolCall(const char* method, const char* className, const char* text);
    /// "(Ljava/lang/String;Z)Z"
    static bool jniCommonBoolCall(const char* method, const char* className, const char* text, bool flag);

    // String results
    /// "()Ljava/lang/String;"
    static std::string jniCommonStringCall(const char* method, const char* className);
    /// "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"
    static std::string jniCommonStringCall(const char* method, const char* className, const char* text,
                                           const char* other);

    /// Every signature the functions above use, so it can be checked against the Java side.
    static const std::vector<std::string>& signatures();

    JavaCallLayer() = delete;
};
