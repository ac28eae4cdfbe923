package moonfable.testsupport;

import java.util.ArrayList;

/** One static method per signature of the native call layer; each records what it received. */
public final class CallLayerProbe {
    private CallLayerProbe() {}

    public static int intNoArgs() { CallLog.record("intNoArgs"); return 11; }
    public static int intString(String text) { CallLog.record("intString", text); return text.length(); }
    public static int intStringBool(String text, boolean flag) { CallLog.record("intStringBool", text, flag); return flag ? 1 : 2; }
    public static int intStringInt(String text, int number) { CallLog.record("intStringInt", text, number); return number * 2; }

    public static void voidNoArgs() { CallLog.record("voidNoArgs"); }
    public static void voidInt(int number) { CallLog.record("voidInt", number); }
    public static void voidFloat(float number) { CallLog.record("voidFloat", number); }
    public static void voidString(String text) { CallLog.record("voidString", text); }
    public static void voidStringBool(String text, boolean flag) { CallLog.record("voidStringBool", text, flag); }
    public static void voidStringInt(String text, int number) { CallLog.record("voidStringInt", text, number); }
    public static void voidStringLong(String text, long number) { CallLog.record("voidStringLong", text, number); }
    public static void voidStringString(String text, String other) { CallLog.record("voidStringString", text, other); }
    public static void voidObject(Object list) {
        @SuppressWarnings("unchecked")
        ArrayList<String> strings = (ArrayList<String>) list;
        CallLog.record("voidObject", String.join(",", strings), strings.size());
    }

    public static float floatNoArgs() { CallLog.record("floatNoArgs"); return 2.5f; }

    public static boolean boolNoArgs() { CallLog.record("boolNoArgs"); return true; }
    public static boolean boolBool(boolean flag) { CallLog.record("boolBool", flag); return !flag; }
    public static boolean boolInt(int number) { CallLog.record("boolInt", number); return number > 0; }
    public static boolean boolIntBool(int number, boolean flag) { CallLog.record("boolIntBool", number, flag); return number > 0 && flag; }
    public static boolean boolString(String text) { CallLog.record("boolString", text); return text.isEmpty(); }
    public static boolean boolStringBool(String text, boolean flag) { CallLog.record("boolStringBool", text, flag); return flag; }

    public static String stringNoArgs() { CallLog.record("stringNoArgs"); return "probe \u00e9t\u00e9"; }
    public static String stringStringString(String text, String other) { CallLog.record("stringStringString", text, other); return text + "+" + other; }
    public static String stringNull() { CallLog.record("stringNull"); return null; }

    /** A Java side that fails: the native caller must clear the error and answer its fallback. */
    public static int intThrows() { CallLog.record("intThrows"); throw new IllegalStateException("probe"); }
}
