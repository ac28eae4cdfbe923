package vez.quenvale.utils;

import moonfable.testsupport.CallLog;

/** Stand-in for the social-network helper: one logged-in user. */
public class NativeUtilsSocial {
    public static String getFacebookId() { CallLog.record("getFacebookId"); return "fb-1001"; }
    public static String getFacebookName() { CallLog.record("getFacebookName"); return "Ada L\u00f6we"; }
}
