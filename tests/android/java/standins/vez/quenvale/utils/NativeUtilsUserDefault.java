package vez.quenvale.utils;

import java.util.HashMap;
import java.util.Map;

import moonfable.testsupport.CallLog;

/** Stand-in for the protected settings: a map, so what is set reads back and defaults show. */
public class NativeUtilsUserDefault {
    private static final Map<String, Object> values = new HashMap<>();

    public static void setEncryptedStringForKey(String key, String value) {
        CallLog.record("setEncryptedStringForKey", key, value);
        values.put(key, value);
    }
    public static String getEncryptedStringForKey(String key, String defaultValue) {
        CallLog.record("getEncryptedStringForKey", key, defaultValue);
        Object value = values.get(key);
        return value instanceof String ? (String) value : defaultValue;
    }
    public static void setEncryptedIntegerForKey(String key, int value) {
        CallLog.record("setEncryptedIntegerForKey", key, value);
        values.put(key, value);
    }
    public static int getEncryptedIntegerForKey(String key, int defaultValue) {
        CallLog.record("getEncryptedIntegerForKey", key, defaultValue);
        Object value = values.get(key);
        return value instanceof Integer ? (Integer) value : defaultValue;
    }
    public static void setEncryptedBoolForKey(String key, boolean value) {
        CallLog.record("setEncryptedBoolForKey", key, value);
        values.put(key, value);
    }
    public static boolean getEncryptedBoolForKey(String key, boolean defaultValue) {
        CallLog.record("getEncryptedBoolForKey", key, defaultValue);
        Object value = values.get(key);
        return value instanceof Boolean ? (Boolean) value : defaultValue;
    }
    public static void removeEncryptedKey(String key) {
        CallLog.record("removeEncryptedKey", key);
        values.remove(key);
    }
}
