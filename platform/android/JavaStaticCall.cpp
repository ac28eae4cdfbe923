/** @file JavaStaticCall.cpp Lookup, arguments and clean-up of one static Java call. */
#include "platform/android/JavaStaticCall.h"

#include "engine/base/Log.h"
#include "platform/android/JavaVirtualMachine.h"

namespace {
constexpr const char* kTag = "jni";

/// A failed lookup leaves a pending Java error; any further JNI call with it pending is undefined.
bool clearPendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}
}  // namespace

// Each stage needs the one before it: environment, class, then method id. m_method is non-null
// only when all three were found, which is what isReady tests. The name is kept as a pointer, not
// a copy, so it must outlive this object.
JavaStaticCall::JavaStaticCall(const char* className, const char* methodName, const char* signature)
    : m_methodName(methodName) {
    m_env = JavaVirtualMachine::currentEnv();
    if (m_env == nullptr) return;
    m_class = m_env->FindClass(className);
    // The exception test comes first because || stops early: with the null test in front, a failed
    // FindClass would skip the clearing and leave the error pending.
    if (clearPendingException(m_env) || m_class == nullptr) {
        m_class = nullptr;
        ENGINE_LOG_WARN(kTag, "no Java class %s: %s answers its fallback", className, methodName);
        return;
    }
    m_method = m_env->GetStaticMethodID(m_class, methodName, signature);
    if (clearPendingException(m_env) || m_method == nullptr) {
        m_method = nullptr;
        ENGINE_LOG_WARN(kTag, "no static method %s%s in %s: it answers its fallback", methodName, signature,
                        className);
    }
}

JavaStaticCall::~JavaStaticCall() {
    if (m_env == nullptr) return;
    for (const jobject local : m_locals) m_env->DeleteLocalRef(local);
    // The class is still set when only the method lookup failed, so its reference is released in
    // that case too.
    if (m_class != nullptr) m_env->DeleteLocalRef(m_class);
}

// Wrap it directly around the JNI function that creates the reference, so that a failure there is
// cleared before the next JNI call. Null is not recorded, so the destructor needs no check for it.
// m_env must be set.
jobject JavaStaticCall::keep(jobject local) {
    if (clearPendingException(m_env) || local == nullptr) return nullptr;
    m_locals.push_back(local);
    return local;
}

jstring JavaStaticCall::newString(const char* text) {
    if (!isReady() || text == nullptr) return nullptr;
    return static_cast<jstring>(keep(m_env->NewStringUTF(text)));
}

jbyteArray JavaStaticCall::newByteArray(const unsigned char* bytes, size_t length) {
    if (!isReady()) return nullptr;
    const jsize size = static_cast<jsize>(length);
    const auto array = static_cast<jbyteArray>(keep(m_env->NewByteArray(size)));
    if (array != nullptr && size > 0) {
        m_env->SetByteArrayRegion(array, 0, size, reinterpret_cast<const jbyte*>(bytes));
    }
    return array;
}

jobject JavaStaticCall::newStringList(const std::vector<std::string>& items) {
    if (!isReady()) return nullptr;
    const jclass listClass = m_env->FindClass("java/util/ArrayList");
    if (clearPendingException(m_env) || listClass == nullptr) return nullptr;
    const jmethodID construct = m_env->GetMethodID(listClass, "<init>", "(I)V");
    const jmethodID add = m_env->GetMethodID(listClass, "add", "(Ljava/lang/Object;)Z");
    jobject list = nullptr;
    if (!clearPendingException(m_env) && construct != nullptr && add != nullptr) {
        // The int constructor sets the capacity, not the length: for three items the list starts
        // empty with room for three, and add appends them in order.
        list = keep(m_env->NewObject(listClass, construct, static_cast<jint>(items.size())));
        for (size_t i = 0; list != nullptr && i < items.size(); ++i) {
            const jstring item = m_env->NewStringUTF(items[i].c_str());
            if (clearPendingException(m_env) || item == nullptr) break;
            m_env->CallBooleanMethod(list, add, item);
            m_env->DeleteLocalRef(item);  // a long list must not fill the local reference table
            if (clearPendingException(m_env)) break;
        }
    }
    m_env->DeleteLocalRef(listClass);
    return list;
}

// Has to run straight after the Java call and before its result is used, since the value JNI
// returns is meaningless when the method threw.
bool JavaStaticCall::succeeded() {
    if (!clearPendingException(m_env)) return true;
    ENGINE_LOG_WARN(kTag, "the Java method %s threw: it answers its fallback", m_methodName);
    return false;
}

std::string JavaStaticCall::takeString(jstring text) {
    if (text == nullptr) return std::string();
    std::string converted;
    if (const char* chars = m_env->GetStringUTFChars(text, nullptr)) {
        converted = chars;
        m_env->ReleaseStringUTFChars(text, chars);
    }
    // The returned string never went through keep, so the destructor does not know it and it is
    // deleted here.
    m_env->DeleteLocalRef(text);
    return converted;
}
