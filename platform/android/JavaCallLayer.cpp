/** @file JavaCallLayer.cpp Each function is one JavaStaticCall with its signature and the neutral
 * fallback of its result type.
 */
#include "platform/android/JavaCallLayer.h"

#include "platform/android/JavaStaticCall.h"

namespace {
constexpr const char* kIntNoArgs = "()I";
constexpr const char* kIntString = "(Ljava/lang/String;)I";
constexpr const char* kIntStringBool = "(Ljava/lang/String;Z)I";
constexpr const char* kIntStringInt = "(Ljava/lang/String;I)I";
constexpr const char* kVoidNoArgs = "()V";
constexpr const char* kVoidInt = "(I)V";
constexpr const char* kVoidFloat = "(F)V";
constexpr const char* kVoidString = "(Ljava/lang/String;)V";
constexpr const char* kVoidStringBool = "(Ljava/lang/String;Z)V";
constexpr const char* kVoidStringInt = "(Ljava/lang/String;I)V";
constexpr const char* kVoidStringLong = "(Ljava/lang/String;J)V";
constexpr const char* kVoidStringString = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kVoidObject = "(Ljava/lang/Object;)V";
constexpr const char* kFloatNoArgs = "()F";
constexpr const char* kBoolNoArgs = "()Z";
constexpr const char* kBoolBool = "(Z)Z";
constexpr const char* kBoolInt = "(I)Z";
constexpr const char* kBoolIntBool = "(IZ)Z";
constexpr const char* kBoolString = "(Ljava/lang/String;)Z";
constexpr const char* kBoolStringBool = "(Ljava/lang/String;Z)Z";
constexpr const char* kStringNoArgs = "()Ljava/lang/String;";
constexpr const char* kStringStringString = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

// These are also ordinary results, so a 0, false or 0.0f does not tell a caller whether the Java
// method ran.
constexpr int kIntFallback = 0;
constexpr bool kBoolFallback = false;
constexpr float kFloatFallback = 0.0f;

jboolean toJava(bool flag) {
    return flag ? JNI_TRUE : JNI_FALSE;
}
}  // namespace

// ---- integer results

int JavaCallLayer::jniCommonIntCall(const char* method, const char* className) {
    // The functions of this class take the method name first, JavaStaticCall the class name first.
    // Both are const char*, so swapping them here would compile and then fail at the class lookup.
    JavaStaticCall call(className, method, kIntNoArgs);
    return call.callInt(kIntFallback);
}

int JavaCallLayer::jniCommonIntCall(const char* method, const char* className, const char* text) {
    JavaStaticCall call(className, method, kIntString);
    // The string is made through the same object that makes the call, which owns the reference and
    // deletes it on leaving the function. After a failed lookup newString gives nullptr and
    // callInt returns the fallback without using it.
    return call.callInt(kIntFallback, call.newString(text));
}

int JavaCallLayer::jniCommonIntCall(const char* method, const char* className, const char* text, bool flag) {
    JavaStaticCall call(className, method, kIntStringBool);
    return call.callInt(kIntFallback, call.newString(text), toJava(flag));
}

int JavaCallLayer::jniCommonIntCall(const char* method, const char* className, const char* text, int number) {
    JavaStaticCall call(className, method, kIntStringInt);
    return call.callInt(kIntFallback, call.newString(text), static_cast<jint>(number));
}

// ---- no result

void JavaCallLayer::jniCommonVoidCall(const char* method, const char* className) {
    JavaStaticCall call(className, method, kVoidNoArgs);
    call.callVoid();
}

void JavaCallLayer::jniCommonVoidCall(const char* method, const char* className, int number) {
    JavaStaticCall call(className, method, kVoidInt);
    call.callVoid(static_cast<jint>(number));
}

// An int argument picks the overload above and a float this one. A double such as 0.5 converts
// equally well to both and does not compile, so it has to be written 0.5f.
void JavaCallLayer::jniCommonVoidCall(const char* method, const char* className, float number) {
    JavaStaticCall call(className, method, kVoidFloat);
    call.callVoid(static_cast<jfloat>(number));
}

void JavaCallLayer::jniCommonVoidCall(const char* method, const char* className, const char* text) {
    JavaStaticCall call(className, method, kVoidString);
    call.callVoid(call.newString(text));
}

void JavaCallLayer::jniCommonVoidCall(const char* method, const char* className, const char* text,
                                      bool flag) {
    JavaStaticCall call(className, method, kVoidStringBool);
    call.callVoid(call.newString(text), toJava(flag));
}

void JavaCallLayer::jniCommonVoidCall(const char* method, const char* className, const char* text,
                                      int number) {
    JavaStaticCall call(className, method, kVoidStringInt);
    call.callVoid(call.newString(text), static_cast<jint>(number));
}

void JavaCallLayer::jniCommonVoidCall(const char* method, const char* className, const char* text,
                                      jlong number) {
    JavaStaticCall call(className, method, kVoidStringLong);
    // The J in the descriptor makes JNI read 64 bits, so the argument has to stay a jlong; it
    // already is one and needs no cast.
    call.callVoid(call.newString(text), number);
}

void JavaCallLayer::jniCommonVoidCall(const char* method, const char* className, const char* text,
                                      const char* other) {
    JavaStaticCall call(className, method, kVoidStringString);
    call.callVoid(call.newString(text), call.newString(other));
}

void JavaCallLayer::jniCommonVoidCall(const char* method, const char* className,
                                      const std::vector<std::string>& texts) {
    JavaStaticCall call(className, method, kVoidObject);
    // Lookup does not accept a subtype in the descriptor: the Java method must declare its
    // parameter as Object, even though an ArrayList arrives.
    call.callVoid(call.newStringList(texts));
}

// ---- float results

float JavaCallLayer::jniCommonFloatCall(const char* method, const char* className) {
    JavaStaticCall call(className, method, kFloatNoArgs);
    return call.callFloat(kFloatFallback);
}

// ---- boolean results

bool JavaCallLayer::jniCommonBoolCall(const char* method, const char* className) {
    JavaStaticCall call(className, method, kBoolNoArgs);
    return call.callBool(kBoolFallback);
}

bool JavaCallLayer::jniCommonBoolCall(const char* method, const char* className, bool flag) {
    JavaStaticCall call(className, method, kBoolBool);
    return call.callBool(kBoolFallback, toJava(flag));
}

// A literal 0 or 1 as the third argument selects this overload, being an exact match for int; true
// or false selects the one above.
bool JavaCallLayer::jniCommonBoolCall(const char* method, const char* className, int number) {
    JavaStaticCall call(className, method, kBoolInt);
    return call.callBool(kBoolFallback, static_cast<jint>(number));
}

bool JavaCallLayer::jniCommonBoolCall(const char* method, const char* className, int number, bool flag) {
    JavaStaticCall call(className, method, kBoolIntBool);
    return call.callBool(kBoolFallback, static_cast<jint>(number), toJava(flag));
}

bool JavaCallLayer::jniCommonBoolCall(const char* method, const char* className, const char* text) {
    JavaStaticCall call(className, method, kBoolString);
    return call.callBool(kBoolFallback, call.newString(text));
}

bool JavaCallLayer::jniCommonBoolCall(const char* method, const char* className, const char* text,
                                      bool flag) {
    JavaStaticCall call(className, method, kBoolStringBool);
    return call.callBool(kBoolFallback, call.newString(text), toJava(flag));
}

// ---- string results

std::string JavaCallLayer::jniCommonStringCall(const char* method, const char* className) {
    JavaStaticCall call(className, method, kStringNoArgs);
    // The characters are copied into a std::string before the call object and its references go
    // away. A null from Java, an empty Java string and a failed call all come back as the same
    // empty string.
    return call.callString(std::string());
}

std::string JavaCallLayer::jniCommonStringCall(const char* method, const char* className, const char* text,
                                               const char* other) {
    JavaStaticCall call(className, method, kStringStringString);
    return call.callString(std::string(), call.newString(text), call.newString(other));
}

const std::vector<std::string>& JavaCallLayer::signatures() {
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // after the function returns. The list is kept by hand: a descriptor constant added above
    // appears here only when it is entered as well.
    static const std::vector<std::string> all = {
        kIntNoArgs,  kIntString,      kIntStringBool,  kIntStringInt,      kVoidNoArgs,     kVoidInt,
        kVoidFloat,  kVoidString,     kVoidStringBool, kVoidStringInt,     kVoidStringLong, kVoidStringString,
        kVoidObject, kFloatNoArgs,    kBoolNoArgs,     kBoolBool,          kBoolInt,        kBoolIntBool,
        kBoolString, kBoolStringBool, kStringNoArgs,   kStringStringString};
    return all;
}
