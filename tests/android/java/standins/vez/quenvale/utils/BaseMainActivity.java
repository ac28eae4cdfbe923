package vez.quenvale.utils;

import java.util.HashMap;
import java.util.Map;

import moonfable.testsupport.CallLog;

/** Stand-in for the app's activity: records each request and answers with fixed, recognisable values. */
public class BaseMainActivity {
    private static final Map<String, String> appGroup = new HashMap<>();

    public static void openURL(String url) { CallLog.record("openURL", url); }
    public static void openStore(String appId) { CallLog.record("openStore", appId); }
    public static boolean isAppInstalled(String appId) {
        CallLog.record("isAppInstalled", appId);
        return appId.startsWith("installed.");
    }
    public static void openSettings() { CallLog.record("openSettings"); }
    public static void openReviewsPage() { CallLog.record("openReviewsPage"); }
    public static void openFacebookUrlScheme(String appUrl, String webUrl) {
        CallLog.record("openFacebookUrlScheme", appUrl, webUrl);
    }

    /** Records length, size and the first and last byte, then scribbles on the array it was given. */
    public static void takeScreenshot(byte[] rgba, int width, int height) {
        CallLog.record("takeScreenshot", rgba.length, width, height, rgba[0], rgba[rgba.length - 1]);
        rgba[0] = 0;
    }

    public static int startGetConnectionStatus() { CallLog.record("startGetConnectionStatus"); return 3; }
    public static String startGetAppVersion() { CallLog.record("startGetAppVersion"); return "7.3.1"; }
    public static String startGetBundleID() { CallLog.record("startGetBundleID"); return "vez.pelloryapp.moonfable"; }
    public static boolean isPhotoLibraryPermissionStatusDetermined(boolean askUser) {
        CallLog.record("isPhotoLibraryPermissionStatusDetermined", askUser);
        return askUser;
    }
    public static boolean hasPhotoLibraryPermission() { CallLog.record("hasPhotoLibraryPermission"); return true; }
    public static void startPdfViewer(String fileName) { CallLog.record("startPdfViewer", fileName); }

    public static String GetAppGroupPref(String key, String defaultValue) {
        CallLog.record("GetAppGroupPref", key, defaultValue);
        return appGroup.getOrDefault(key, defaultValue);
    }
    public static void SetAppGroupPref(String key, String value) {
        CallLog.record("SetAppGroupPref", key, value);
        appGroup.put(key, value);
    }

    /** Turns the (imaginary) activity and reports it, as the app does once the screen has turned. */
    public static void changeDeviceOrientation() {
        CallLog.record("changeDeviceOrientation");
        UtilActivity.nativeSetResponse(8, 701);
    }
}
