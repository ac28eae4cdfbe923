package vez.quenvale.utils;

/** Stand-in for the class whose native methods carry the device's late answers to the game. */
public class UtilActivity {
    public static native void nativeSetResponse(int type, int code);
    public static native void nativeSetResponseOnDemand(int type, int status, String text);
    public static native void nativeSetResponseRequestFbFriends(int type, int code, String[] list);

    // How the app's Java side reports answers, so the test drives them from Java, not from C++
    public static void reportResponse(int type, int code) { nativeSetResponse(type, code); }
    public static void reportOnDemand(int type, int status, String text) { nativeSetResponseOnDemand(type, status, text); }
    public static void reportFriends(int type, int code, String[] list) { nativeSetResponseRequestFbFriends(type, code, list); }
}
