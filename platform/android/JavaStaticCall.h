/** @file JavaStaticCall.h One call of a static method of an Android-side Java class.
 *
 * Construction finds the calling thread's environment (attaching the thread), the class and the
 * static method; when any of them is missing the call is not ready and every call* function returns
 * the fallback it is given. Every local reference made for the call (the class, strings, arrays,
 * lists, the returned string) is deleted when the call goes away, because a native thread that
 * attached itself has no Java frame that would ever free them. A Java exception is cleared and
 * logged, and the call then answers its fallback. Use on one thread, within one scope.
 */
#pragma once

#include <jni.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/android/JavaMethod.h"

class JavaStaticCall final {
public:
    JavaStaticCall(const char* className, const char* methodName, const char* signature);
    explicit JavaStaticCall(const JavaMethod& method)
        : JavaStaticCall(method.className, method.name, method.signature) {}
    ~JavaStaticCall();
    JavaStaticCall(const JavaStaticCall&) = delete;
    JavaStaticCall& operator=(const JavaStaticCall&) = delete;

    bool isReady() const { return m_method != nullptr; }  ///< environment, class and method found

    // Arguments, owned by the call; nullptr when the call is not ready or Java ran out of memory
    jstring newString(const char* text);  ///< a null text stays a null Java string
    jbyteArray newByteArray(const unsigned char* bytes, size_t length);  ///< a copy of the bytes
    jobject newStringList(const std::vector<std::string>& items);        ///< a java/util/ArrayList

    // The call itself; arguments are JNI values (jint, jboolean, jfloat, jlong, jobject)
    template <typename... Args>
    void callVoid(Args... args) {
        if (!isReady()) return;
        m_env->CallStaticVoidMethod(m_class, m_method, args...);
        succeeded();
    }
    template <typename... Args>
    int callInt(int fallback, Args... args) {
        if (!isReady()) return fallback;
        const jint result = m_env->CallStaticIntMethod(m_class, m_method, args...);
        return succeeded() ? static_cast<int>(result) : fallback;
    }
    template <typename... Args>
    bool callBool(bool fallback, Args... args) {
        if (!isReady()) return fallback;
        const jboolean result = m_env->CallStaticBooleanMethod(m_class, m_method, args...);
        return succeeded() ? result == JNI_TRUE : fallback;
    }
    template <typename... Args>
    float callFloat(float fallback, Args... args) {
        if (!isReady()) return fallback;
        const jfloat result = m_env->CallStaticFloatMethod(m_class, m_method, args...);
        return succeeded() ? static_cast<float>(result) : fallback;
    }
    /// The returned Java string as UTF-8; a null result reads as the empty string.
    template <typename... Args>
    std::string callString(const std::string& fallback, Args... args) {
        if (!isReady()) return fallback;
        const jobject result = m_env->CallStaticObjectMethod(m_class, m_method, args...);
        if (!succeeded()) return fallback;
        return takeString(static_cast<jstring>(result));
    }

private:
    bool succeeded();  ///< false (and cleared, logged) when the method threw
    std::string takeString(jstring text);
    jobject keep(jobject local);

    JNIEnv* m_env = nullptr;
    jclass m_class = nullptr;
    jmethodID m_method = nullptr;
    const char* m_methodName;
    std::vector<jobject> m_locals;
};
