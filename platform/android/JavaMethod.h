/** @file JavaMethod.h The name of one static method of an Android-side Java class, as data, so the
 * code that calls it and the check against the compiled Java classes read the same strings.
 */
#pragma once

struct JavaMethod {
    const char* className;  ///< package path with slashes: "vez/quenvale/utils/BaseMainActivity"
    const char* name;       ///< "openURL"
    const char* signature;  ///< JNI descriptor: "(Ljava/lang/String;)V"
};
